// The generic host of a form's window. It holds no behaviour: user input
// goes to the model (through each control's view), and every model change is
// mirrored back by Sync(), which applies only what differs from the last
// applied state.
//
// Lifetime: the model owns a Win32FormHost; the window's own state lives in a
// FormWindow that the window procedure frees after WM_NCDESTROY, once no
// procedure of the window or of its controls is on the stack any more (a
// handler may unload the form whose button it runs for).
#include "platform/win32/FormHost.h"

// <windows.h> without its colliding macros comes first (see WinApi.h).
// clang-format off
#include "platform/win32/WinApi.h"
// clang-format on

#include <commctrl.h>
#include <windowsx.h>

#include <exception>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/win32/ControlView.h"
#include "platform/win32/GdiCache.h"
#include "platform/win32/ViewUnits.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinText.h"

namespace tovik {

namespace {

constexpr wchar_t kFormClass[] = L"TovikForm";
constexpr UINT_PTR kSubclassId = 1;

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                             DWORD_PTR data);

const wchar_t* FormWindowClass() {
  return RegisteredWindowClass(kFormClass, FormProc);
}

bool HasChildren(const Form& form, const Control& container) {
  for (const auto& c : form.controls()) {
    if (c->container() == &container) return true;
  }
  return false;
}

// Place of a control relative to the form's client area, in pixels.
RECT ClientRectOf(const Control& control) {
  int left = control.place().left;
  int top = control.place().top;
  for (const Control* c = control.container(); c; c = c->container()) {
    left += c->place().left;
    top += c->place().top;
  }
  RECT r{ToPixels(left), ToPixels(top), 0, 0};
  r.right = r.left + ToPixels(control.place().width);
  r.bottom = r.top + ToPixels(control.place().height);
  return r;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The top-level windows of this thread that satisfy `wanted`.
std::vector<HWND> ThreadWindows(const std::function<bool(HWND)>& wanted) {
  struct Search {
    const std::function<bool(HWND)>& wanted;
    std::vector<HWND> found;
  } search{wanted, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if (s->wanted(w)) s->found.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Runs the other windows of the thread disabled until the form is hidden.
void RunModalLoop(HWND hwnd, const Form& form) {
  const std::vector<HWND> disabled = ThreadWindows(
      [hwnd](HWND w) { return w != hwnd && IsWindowVisible(w) && IsWindowEnabled(w); });
  for (HWND w : disabled) EnableWindow(w, FALSE);
  MSG msg;
  // Only locals and the form here: the host may be gone when a message returns.
  while (IsWindow(hwnd) && form.visible() && form.modal()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
      break;
    }
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  for (HWND w : disabled) {
    if (IsWindow(w)) EnableWindow(w, TRUE);
  }
}

class Win32FormHost;
class FormWindow;

// One real control: its view and what the host last applied to it.
struct ChildView {
  FormWindow* window = nullptr;
  Control* control = nullptr;
  HWND hwnd = nullptr;
  std::unique_ptr<ControlView> view;
  int extra_height = 0;
  RECT place{};
  std::string font_key;
  bool enabled = true;
  bool visible = false;
  bool bordered = false;
  int back_colour = -1;
  wchar_t high_surrogate = 0;  // the first half of a character typed as two WM_CHARs
};

class FormWindow final : public ViewContext {
 public:
  FormWindow(Form& form, Win32Platform& platform, Win32FormHost* host)
      : form_(form), platform_(platform), host_(host) {}
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  GdiCache& gdi() override { return gdi_; }
  bool syncing() const override { return syncing_; }

  // Makes the window and its controls; false when Windows refused.
  bool Create();
  // The model no longer owns this window: nothing reaches the model from now on.
  void Detach() { host_ = nullptr; }
  void Sync();

  // Runs a message of the window or of one of its controls: exceptions stop
  // here, and the object is freed once the window is gone and no message of
  // it is being handled any more.
  template <typename Body, typename Fallback>
  LRESULT Run(Body&& body, Fallback&& fallback) {
    ++depth_;
    LRESULT result = 0;
    try {
      result = body();
    } catch (const std::exception& e) {
      OutputDebugStringW(Widen(std::string("Tovik: ") + e.what() + "\n").c_str());
      result = fallback();
    } catch (...) {
      result = fallback();
    }
    if (--depth_ == 0 && gone_) delete this;
    return result;
  }

  LRESULT OnFormMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnControlMessage(ChildView& child, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  bool attached() const { return host_ != nullptr && hwnd_ != nullptr; }
  DWORD FormStyle(DWORD& ex_style) const;
  RECT OuterRect() const;
  void CreateControls();
  void SyncForm();
  void SyncChild(ChildView& child);
  // Puts the keyboard focus on the model's focused control; true when it is there.
  bool SyncFocus();
  void OnCommand(HWND child, UINT code);
  void OnMenuCommand(int id);
  void ReportPlace();
  void WindowGone(HWND hwnd);
  void KeepBand();
  // The hourglass while the program is busy; true when it was set.
  bool SetBusyPointer() const;
  ChildView* Find(HWND hwnd) const;
  ChildView* Find(const Control* control) const;
  // A picture button of the program's first window, the toolbar.
  bool IsToolbarButton(const Control& control) const {
    return control.kind() == ControlKind::kPictureButton && form_.Owner() == nullptr;
  }

  Form& form_;
  Win32Platform& platform_;
  Win32FormHost* host_;
  HWND hwnd_ = nullptr;
  GdiCache gdi_;
  std::vector<std::unique_ptr<ChildView>> children_;
  std::map<HWND, ChildView*> by_hwnd_;
  std::map<const Control*, ChildView*> by_control_;
  bool syncing_ = false;
  bool keeping_band_ = false;
  int depth_ = 0;
  bool gone_ = false;
  std::string applied_title_;
  Rect applied_place_;
  int applied_show_count_ = 0;
};

class Win32FormHost final : public FormHost {
 public:
  Win32FormHost(Form& form, Win32Platform& platform) : form_(form) {
    auto* window = new FormWindow(form, platform, this);
    if (window->Create()) {
      window_ = window;
    } else {
      delete window;
    }
  }
  ~Win32FormHost() override { Destroy(); }
  Win32FormHost(const Win32FormHost&) = delete;
  Win32FormHost& operator=(const Win32FormHost&) = delete;

  WindowHandle Handle() const override {
    return window_ ? reinterpret_cast<WindowHandle>(window_->hwnd()) : 0;
  }
  void Sync() override {
    if (window_) window_->Sync();
  }
  void RunModal() override {
    if (window_) RunModalLoop(window_->hwnd(), form_);
  }
  void Destroy() override {
    if (!window_) return;
    FormWindow* window = std::exchange(window_, nullptr);
    window->Detach();
    DestroyWindow(window->hwnd());  // frees the window's state (now or when its messages return)
  }
  // The window was destroyed by Windows (its owner went first).
  void WindowGone() { window_ = nullptr; }

 private:
  Form& form_;
  FormWindow* window_ = nullptr;
};

DWORD FormWindow::FormStyle(DWORD& ex_style) const {
  ex_style = form_.shows_without_activation() ? WS_EX_NOACTIVATE : 0;
  switch (form_.border()) {
    case BorderStyle::kSizable:
      return WS_OVERLAPPEDWINDOW;
    case BorderStyle::kFixedSingle:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case BorderStyle::kToolWindow:
      ex_style |= WS_EX_TOOLWINDOW;
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    case BorderStyle::kTitleOnly:
      return WS_OVERLAPPED | WS_CAPTION;
    case BorderStyle::kFixedDialog:
      ex_style |= WS_EX_DLGMODALFRAME;
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  }
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
}

// Outer window rectangle (pixels) for the model's place: left and top are the
// window's own corner, width and height the designed client area.
RECT FormWindow::OuterRect() const {
  DWORD ex_style = 0;
  const DWORD style = FormStyle(ex_style);
  RECT r{0, 0, ToPixels(form_.place().width), ToPixels(form_.place().height)};
  AdjustWindowRectEx(&r, style, HasMenuBar(form_) ? TRUE : FALSE, ex_style);
  RECT outer{ToPixels(form_.place().left), ToPixels(form_.place().top), 0, 0};
  outer.right = outer.left + (r.right - r.left);
  outer.bottom = outer.top + (r.bottom - r.top);
  return outer;
}

bool FormWindow::Create() {
  DWORD ex_style = 0;
  const DWORD style = FormStyle(ex_style);
  const RECT outer = OuterRect();
  // Every window but the first (the toolbar) is owned by it: no taskbar button
  // of its own, and never behind the toolbar.
  const Form* owner = form_.Owner();
  HWND owner_hwnd = owner ? reinterpret_cast<HWND>(owner->handle()) : nullptr;
  ++depth_;  // nothing frees this object while it is being made
  HWND hwnd =
      CreateWindowExW(ex_style, FormWindowClass(), Widen(form_.title()).c_str(), style, outer.left,
                      outer.top, outer.right - outer.left, outer.bottom - outer.top, owner_hwnd,
                      nullptr, GetModuleHandleW(nullptr), this);
  --depth_;
  if (!hwnd || gone_) return false;
  hwnd_ = hwnd;
  applied_title_ = form_.title();
  applied_place_ = form_.place();
  applied_show_count_ = form_.show_count();
  if (form_.icon() != 0) {
    HICON icon = gdi_.IconFor(form_.icon());
    // The small one first: a big icon set while the window has no small one
    // makes the system derive a small copy of it, which would be thrown away
    // at once.
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
  if (HMENU bar = MakeMenuBar(form_)) SetMenu(hwnd_, bar);  // destroyed with the window
  CreateControls();
  return true;
}

void FormWindow::CreateControls() {
  for (const auto& c : form_.controls()) {
    Control& control = *c;
    std::unique_ptr<ControlView> view = MakeControlView(control.kind(), *this);
    const ControlView::Spec spec = view->spec(control);
    if (!spec.window_class) continue;  // menus: part of the menu bar
    const RECT r = ClientRectOf(control);
    // Made shown, enabled and bordered as the model has it, so no call per
    // control changes that afterwards (each is a round trip to the window
    // system; the window itself is still hidden).
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | spec.style;
    const bool visible = control.Showing();
    if (visible) style |= WS_VISIBLE;
    if (!control.enabled()) style |= WS_DISABLED;
    if (control.bordered()) style |= WS_BORDER;
    HWND hwnd =
        CreateWindowExW(spec.ex_style, spec.window_class, Widen(control.text()).c_str(), style,
                        r.left, r.top, r.right - r.left, r.bottom - r.top + spec.extra_height,
                        hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id())),
                        GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) continue;
    auto child = std::make_unique<ChildView>();
    child->window = this;
    child->control = &control;
    child->hwnd = hwnd;
    child->view = std::move(view);
    child->extra_height = spec.extra_height;
    child->place = r;
    child->font_key = GdiCache::FontKey(control.font());
    child->enabled = control.enabled();
    child->visible = visible;
    child->bordered = control.bordered();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(gdi_.FontFor(control.font())), FALSE);
    SetWindowSubclass(hwnd, ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(child.get()));
    child->view->Created(control, hwnd);
    by_hwnd_[hwnd] = child.get();
    by_control_[&control] = child.get();
    children_.push_back(std::move(child));
    SyncChild(*children_.back());
  }
  // Containers stay beneath what they hold.
  for (const auto& child : children_) {
    if (HasChildren(form_, *child->control)) {
      SetWindowPos(child->hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

ChildView* FormWindow::Find(HWND hwnd) const {
  auto it = by_hwnd_.find(hwnd);
  return it == by_hwnd_.end() ? nullptr : it->second;
}

ChildView* FormWindow::Find(const Control* control) const {
  auto it = by_control_.find(control);
  return it == by_control_.end() ? nullptr : it->second;
}

void FormWindow::Sync() {
  if (!attached() || syncing_) return;
  syncing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{syncing_};
  SyncForm();
  for (const auto& child : children_) SyncChild(*child);
  SyncFocus();
}

void FormWindow::SyncForm() {
  if (form_.title() != applied_title_) {
    SetWindowTextW(hwnd_, Widen(form_.title()).c_str());
    applied_title_ = form_.title();
  }
  const Rect& p = form_.place();
  if (p.left != applied_place_.left || p.top != applied_place_.top ||
      p.width != applied_place_.width || p.height != applied_place_.height) {
    const RECT outer = OuterRect();
    SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    applied_place_ = p;
  }
  const bool quiet = form_.shows_without_activation();
  const bool shown = IsWindowVisible(hwnd_) != FALSE;
  // While the owner is minimised Windows keeps the owned windows hidden; they
  // come back with it.
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  const bool owner_minimised = owner != nullptr && IsIconic(owner);
  if (form_.visible() && !shown && !owner_minimised) {
    ShowWindow(hwnd_, quiet ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL);
    if (!quiet) SetForegroundWindow(hwnd_);
    applied_show_count_ = form_.show_count();
  } else if (!form_.visible() && shown) {
    ShowWindow(hwnd_, SW_HIDE);
  }
  if (form_.visible() && form_.show_count() != applied_show_count_) {
    // Shown again while visible: forward, and back from the taskbar when minimised.
    applied_show_count_ = form_.show_count();
    if (IsIconic(hwnd_)) {
      if (quiet) {
        HWND active = GetActiveWindow();
        HWND focus = GetFocus();
        ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
        // Wine activates a minimised window that it restores: hand it back.
        if (active && active != hwnd_ && GetActiveWindow() == hwnd_) {
          SetActiveWindow(active);
          if (focus) SetFocus(focus);
        }
      } else {
        ShowWindow(hwnd_, SW_RESTORE);
      }
    }
    if (quiet) {
      SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
      SetForegroundWindow(hwnd_);
    }
  }
}

void FormWindow::SyncChild(ChildView& child) {
  Control& control = *child.control;
  HWND hwnd = child.hwnd;
  const RECT r = ClientRectOf(control);
  if (!SameRect(r, child.place)) {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left,
                 r.bottom - r.top + child.extra_height, SWP_NOZORDER | SWP_NOACTIVATE);
    child.place = r;
  }
  const std::string font_key = GdiCache::FontKey(control.font());
  if (font_key != child.font_key) {
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(gdi_.FontFor(control.font())), TRUE);
    child.font_key = font_key;
  }
  child.view->Sync(control, hwnd);
  if (control.back_colour() != child.back_colour) {
    child.back_colour = control.back_colour();
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (control.bordered() != child.bordered) {
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    style = control.bordered() ? (style | WS_BORDER) : (style & ~static_cast<LONG_PTR>(WS_BORDER));
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    child.bordered = control.bordered();
  }
  if (control.enabled() != child.enabled) {
    EnableWindow(hwnd, control.enabled() ? TRUE : FALSE);
    child.enabled = control.enabled();
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  const bool visible = control.Showing();
  if (visible != child.visible) {
    ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
    child.visible = visible;
  }
}

bool FormWindow::SyncFocus() {
  if (!attached() || !form_.visible() || form_.shows_without_activation()) return false;
  Control* focus = form_.focus();
  if (!focus || GetActiveWindow() != hwnd_) return false;
  ChildView* child = Find(focus);
  if (!child) return false;
  if (GetFocus() != child->hwnd) SetFocus(child->hwnd);
  return GetFocus() == child->hwnd;
}

bool FormWindow::SetBusyPointer() const {
  if (platform_.GetMousePointer() != MousePointer::kHourglass) return false;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  return true;
}

void FormWindow::OnCommand(HWND hwnd, UINT code) {
  if (syncing_ || !hwnd) return;
  if (ChildView* child = Find(hwnd)) child->view->OnCommand(*child->control, hwnd, code);
}

void FormWindow::OnMenuCommand(int id) {
  for (const auto& c : form_.controls()) {
    if (c->kind() == ControlKind::kMenu && c->id() == id) {
      c->Click();
      return;
    }
  }
}

void FormWindow::ReportPlace() {
  RECT window{};
  RECT client{};
  GetWindowRect(hwnd_, &window);
  GetClientRect(hwnd_, &client);
  if (IsIconic(hwnd_)) return;
  Rect place{ToTwips(window.left), ToTwips(window.top), ToTwips(client.right),
             ToTwips(client.bottom)};
  // Sizes round-trip through pixels: keep the model's own twips when the
  // pixel size did not change, so designed sizes stay exact.
  if (ToPixels(form_.place().width) == client.right) place.width = form_.place().width;
  if (ToPixels(form_.place().height) == client.bottom) place.height = form_.place().height;
  if (ToPixels(form_.place().left) == window.left) place.left = form_.place().left;
  if (ToPixels(form_.place().top) == window.top) place.top = form_.place().top;
  applied_place_ = place;
  form_.MovedByView(place);
}

// Wine places a window that owns others after its owned windows when it is
// made topmost, and so leaves it out of the topmost band. The window that
// owns the others takes the band the model records, with its owned windows
// set aside for the move.
void FormWindow::KeepBand() {
  if (keeping_band_ || GetWindow(hwnd_, GW_OWNER) != nullptr) return;
  const bool topmost = (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (topmost == form_.topmost()) return;
  keeping_band_ = true;
  const HWND owner = hwnd_;
  const std::vector<HWND> owned =
      ThreadWindows([owner](HWND w) { return GetWindow(w, GW_OWNER) == owner; });
  for (HWND w : owned) SetWindowLongPtrW(w, GWLP_HWNDPARENT, 0);
  SetWindowPos(hwnd_, form_.topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (HWND w : owned) {
    SetWindowLongPtrW(w, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hwnd_));
  }
  keeping_band_ = false;
}

void FormWindow::WindowGone(HWND hwnd) {
  gone_ = true;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  if (host_) host_->WindowGone();
  host_ = nullptr;
}

LRESULT FormWindow::OnFormMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCDESTROY) {
    WindowGone(hwnd);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  if (!attached()) return DefWindowProcW(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_COMMAND:
      if (lparam == 0 && HIWORD(wparam) == 0) {
        OnMenuCommand(LOWORD(wparam));
      } else {
        OnCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      }
      return 0;
    case WM_CLOSE:
      form_.CloseRequested();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: {
      ChildView* child = Find(reinterpret_cast<HWND>(lparam));
      HDC dc = reinterpret_cast<HDC>(wparam);
      if (child && child->control->back_colour() >= 0) {
        const auto colour = static_cast<COLORREF>(child->control->back_colour());
        SetBkColor(dc, colour);
        return reinterpret_cast<LRESULT>(gdi_.BrushFor(colour));
      }
      // Labels, panels, frames and boxes stand on the window's 3D face colour.
      if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    }
    // --- Backup ---
    // An owner-drawn control (the directory list) draws its own items.
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      ChildView* child = draw != nullptr ? Find(draw->hwndItem) : nullptr;
      LRESULT result = 0;
      if (child != nullptr && child->view->OnMessage(*child->control, child->hwnd, message, wparam,
                                                     lparam, result)) {
        return TRUE;
      }
      break;
    }
    case WM_KEYDOWN:
      form_.KeyDown(static_cast<int>(wparam), ShiftState());
      return 0;
    case WM_CHAR:
      // Keys that reach the window itself: no control has the focus.
      if (form_.DefaultKey(nullptr, static_cast<int>(wparam), ShiftState())) return 0;
      break;
    case WM_SYSCHAR:
      if (form_.AccessKey(static_cast<int>(wparam))) return 0;
      break;
    case WM_ACTIVATE:
      // Back to the control the user was in; the default handling would put
      // the focus on the window itself, and typed keys would be lost.
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam) && SyncFocus()) return 0;
      break;
    case WM_MOUSEACTIVATE:
      if (form_.shows_without_activation()) return MA_NOACTIVATE;
      break;
    case WM_SETCURSOR:
      if (SetBusyPointer()) return TRUE;
      break;
    case WM_EXITSIZEMOVE:
    case WM_SIZE:
    case WM_MOVE:
      if (!syncing_) ReportPlace();
      break;
    case WM_WINDOWPOSCHANGED:
      KeepBand();
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The process ends once this returns: what must survive is written now.
      if (wparam) form_.SessionEnding();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT FormWindow::OnControlMessage(ChildView& child, HWND hwnd, UINT message, WPARAM wparam,
                                     LPARAM lparam) {
  if (!attached()) return DefSubclassProc(hwnd, message, wparam, lparam);
  Control& control = *child.control;
  switch (message) {
    case WM_MOUSEACTIVATE:
      // A click on a button of the toolbar leaves the activation where it
      // is: the window the user works in stays active, so a command that
      // types into it, or brings it forward, starts from there and no
      // window is activated twice.
      if (IsToolbarButton(control)) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN:
      // The press captures the mouse (see PictureView.cpp), but only the
      // foreground thread's capture takes the mouse's messages: in the
      // background a release elsewhere goes unseen, so a press whose
      // pointer leaves the button is let go of there instead.
      if (IsToolbarButton(control)) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&leave);
      }
      break;
    case WM_MOUSELEAVE:
      if (GetCapture() == hwnd && IsToolbarButton(control) &&
          GetWindowThreadProcessId(GetForegroundWindow(), nullptr) != GetCurrentThreadId()) {
        ReleaseCapture();
      }
      break;
    default:
      break;
  }
  LRESULT result = 0;
  if (child.view->OnMessage(control, hwnd, message, wparam, lparam, result)) return result;
  switch (message) {
    case WM_SETFOCUS:
      form_.FocusChangedByView(&control);
      break;
    case WM_SETCURSOR:
      if (SetBusyPointer()) return TRUE;
      break;
    case WM_NCHITTEST: {
      // Statics and group boxes let the mouse through to the window beneath;
      // here they take it, so their mouse events reach the model.
      const LRESULT hit = DefSubclassProc(hwnd, message, wparam, lparam);
      return hit == HTTRANSPARENT ? HTCLIENT : hit;
    }
    case WM_MOUSEMOVE: {
      RECT client;
      GetClientRect(hwnd, &client);
      const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (PtInRect(&client, at)) control.MouseMove();
      break;
    }
    case WM_KEYDOWN:
      control.PressKey(static_cast<int>(wparam), ShiftState());
      break;
    case WM_CHAR: {
      const auto unit = static_cast<wchar_t>(wparam);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        child.high_surrogate = unit;  // the character comes whole with the next unit
        return 0;
      }
      int code_point = unit;
      if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (child.high_surrogate == 0) return 0;
        code_point = 0x10000 + ((child.high_surrogate - 0xD800) << 10) + (unit - 0xDC00);
      }
      child.high_surrogate = 0;
      if (child.view->OnChar(control, hwnd, code_point)) return 0;
      break;
    }
    case WM_SYSCHAR:
      if (form_.AccessKey(static_cast<int>(wparam))) return 0;
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  return window->Run([&] { return window->OnFormMessage(hwnd, message, wparam, lparam); },
                     [&] { return DefWindowProcW(hwnd, message, wparam, lparam); });
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, ControlProc, kSubclassId);
    return DefSubclassProc(hwnd, message, wparam, lparam);
  }
  auto* child = reinterpret_cast<ChildView*>(data);
  FormWindow* window = child->window;
  return window->Run(
      [&] { return window->OnControlMessage(*child, hwnd, message, wparam, lparam); },
      [&] { return DefSubclassProc(hwnd, message, wparam, lparam); });
}

}  // namespace

std::unique_ptr<FormHost> CreateWin32FormHost(Form& form, Win32Platform& platform) {
  return std::make_unique<Win32FormHost>(form, platform);
}

}  // namespace tovik
