// Labels and 3D panels: the STATIC class.
#include "platform/win32/ControlView.h"

namespace tovik {

namespace {

bool HasChildren(const Control& container) {
  for (const auto& c : container.form().controls()) {
    if (c->container() == &container) return true;
  }
  return false;
}

class LabelView final : public ControlView {
 public:
  // "&" marks an access key, as in the toolkit's labels; clicks reach the model.
  Spec spec(const Control&) const override { return {L"STATIC", SS_LEFT | SS_NOTIFY}; }
  void Created(Control& control, HWND) override { caption_ = control.text(); }
  void Sync(Control& control, HWND hwnd) override { SyncCaption(control, hwnd, caption_); }
  void OnCommand(Control& control, HWND, UINT code) override {
    if (code == STN_CLICKED) control.Click();
    if (code == STN_DBLCLK) control.DoubleClick();
  }

 private:
  std::string caption_;
};

class PanelView final : public ControlView {
 public:
  Spec spec(const Control& control) const override {
    // A panel that holds nothing centres its caption both ways.
    const DWORD centre = HasChildren(control) ? 0 : SS_CENTERIMAGE;
    return {L"STATIC", SS_CENTER | SS_NOPREFIX | centre, WS_EX_STATICEDGE};
  }
  void Created(Control& control, HWND) override { caption_ = control.text(); }
  void Sync(Control& control, HWND hwnd) override { SyncCaption(control, hwnd, caption_); }

 private:
  std::string caption_;
};

}  // namespace

std::unique_ptr<ControlView> MakeLabelView(ViewContext&) {
  return std::make_unique<LabelView>();
}
std::unique_ptr<ControlView> MakePanelView(ViewContext&) {
  return std::make_unique<PanelView>();
}

}  // namespace tovik
