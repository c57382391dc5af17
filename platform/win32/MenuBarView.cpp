// The menu control: top-level menu controls form the window's menu bar, the
// menu controls they contain their popups. Menu items have no child window;
// the host turns their WM_COMMAND into the item's click.
#include "platform/win32/ControlView.h"
#include "platform/win32/WinText.h"

namespace tovik {

namespace {

class MenuView final : public ControlView {
 public:
  Spec spec(const Control&) const override { return {}; }
  void Sync(Control&, HWND) override {}
};

}  // namespace

bool HasMenuBar(const Form& form) {
  for (const auto& c : form.controls()) {
    if (c->kind() == ControlKind::kMenu) return true;
  }
  return false;
}

HMENU MakeMenuBar(const Form& form) {
  if (!HasMenuBar(form)) return nullptr;
  HMENU bar = CreateMenu();
  for (const auto& c : form.controls()) {
    if (c->kind() != ControlKind::kMenu || c->container() != nullptr) continue;
    HMENU popup = nullptr;
    for (const auto& item : form.controls()) {
      if (item->container() != c.get() || item->kind() != ControlKind::kMenu) continue;
      if (!popup) popup = CreatePopupMenu();
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item->id()), Widen(item->text()).c_str());
    }
    if (popup) {
      AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Widen(c->text()).c_str());
    } else {
      AppendMenuW(bar, MF_STRING, static_cast<UINT_PTR>(c->id()), Widen(c->text()).c_str());
    }
  }
  return bar;
}

std::unique_ptr<ControlView> MakeMenuView(ViewContext&) {
  return std::make_unique<MenuView>();
}

}  // namespace tovik
