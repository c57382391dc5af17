// The Win32 view of a form: one real top-level window per loaded form, one
// standard control per model control. The view holds no behaviour: user
// input goes to the model's events, and every model change is mirrored back
// here by Sync(), which applies only what differs from the last applied state.
#include "platform/win32/FormView.h"

#include "platform/win32/WinApi.h"


#include <map>
#include <vector>

#include "platform/win32/Win32Platform.h"
#include "platform/win32/WinText.h"

namespace tovik {

namespace {

constexpr wchar_t kFormClass[] = L"TovikForm";
constexpr wchar_t kPictureClass[] = L"TovikPicture";
constexpr wchar_t kHostProperty[] = L"TovikHost";
constexpr wchar_t kControlProperty[] = L"TovikControl";
constexpr wchar_t kOldProcProperty[] = L"TovikOldProc";

// Measured once, on the first call, and kept for the process, so later DPI changes are not seen. A
// failed or zero reading falls back to 96, which keeps the division in ToTwips valid.
int ScreenDpi() {
  static int dpi = [] {
    HDC dc = GetDC(nullptr);
    int value = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

// A twip is 1/1440 inch, so at 96 DPI one pixel is 15 twips. MulDiv rounds to the nearest whole
// number: 100 twips become 7 pixels, and 7 pixels turn back into 105 twips, so a round trip can
// drift. ReportPlace makes up for that.
int ToPixels(int twips) { return MulDiv(twips, ScreenDpi(), 1440); }
int ToTwips(int pixels) { return MulDiv(pixels, 1440, ScreenDpi()); }

// GetKeyState returns a negative value while a key is down. It gives the state belonging to the
// message being handled, not the keyboard at this instant.
int ShiftState() {
  int state = 0;
  if (GetKeyState(VK_SHIFT) < 0) state |= shift::kShift;
  if (GetKeyState(VK_CONTROL) < 0) state |= shift::kCtrl;
  if (GetKeyState(VK_MENU) < 0) state |= shift::kAlt;
  return state;
}

// Byte offset in a UTF-8 text <-> UTF-16 offset in the same text.
int Utf16Offset(const std::string& utf8, int byte_offset) {
  // The model counts bytes while the edit control counts UTF-16 units, so the prefix is converted
  // and measured. In "éa" byte offset 2 gives 1, because "é" takes two bytes but one unit. The
  // offset should fall on a character boundary.
  return static_cast<int>(Widen(utf8.substr(0, static_cast<size_t>(byte_offset))).size());
}
int Utf8Offset(const std::wstring& wide, int offset) {
  return static_cast<int>(Narrow(wide.substr(0, static_cast<size_t>(offset))).size());
}

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  // One extra place is for the terminating null that GetWindowTextW writes; the resize below drops
  // it again. An empty window text gives an empty string.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Looks at direct children only and scans the whole control list on each call.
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
  // Model places are relative to the container, but each real control is a direct child of the
  // form window, so the offsets of all containers are added up. A control at 120 twips in a frame
  // at 240 lands at 360 twips, or 24 pixels at 96 DPI.
  for (const Control* c = control.container(); c; c = c->container()) {
    left += c->place().left;
    top += c->place().top;
  }
  RECT r{ToPixels(left), ToPixels(top), 0, 0};
  // Width is converted on its own rather than from the right edge, so rounding of the position
  // never changes the pixel size of a control.
  r.right = r.left + ToPixels(control.place().width);
  r.bottom = r.top + ToPixels(control.place().height);
  return r;
}

// What was last applied to one real control.
struct Applied {
  std::string text;
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  int picture = 0;
  RECT place{};
  std::vector<std::string> items;
  int list_index = -1;
  bool read_only = false;
  int back_colour = -1;
  bool bordered = false;
  std::string font_key;
};

class Win32FormHost;

Win32FormHost* HostOf(HWND hwnd) {
  return static_cast<Win32FormHost*>(GetPropW(hwnd, kHostProperty));
}
Control* ControlOf(HWND hwnd) { return static_cast<Control*>(GetPropW(hwnd, kControlProperty)); }

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK ControlSubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// The window classes of forms and of picture controls, registered once.
void RegisterClasses() {
  // A class name can be registered once per module, so every host after the first skips this step.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterWindowClass(kFormClass, FormProc);
  RegisterWindowClass(kPictureClass, PictureProc);
}

class Win32FormHost final : public FormHost {
 public:
  Win32FormHost(Form& form, Win32Platform& platform) : form_(form), platform_(platform) {
    // The classes must exist before Create asks for a window of them.
    RegisterClasses();
    Create();
  }
  ~Win32FormHost() override { Destroy(); }

  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(hwnd_); }

  void Sync() override {
    // Nothing happens without a window, and a nested call made while changes are being applied
    // returns at once.
    if (!hwnd_ || syncing_) return;
    // Setting a text or a size makes Windows send EN_CHANGE, WM_SIZE and the like straight back.
    // While this flag is set, OnCommand and the size and move cases drop them, so the view's own
    // changes are not taken for user input.
    syncing_ = true;
    SyncForm();
    for (const auto& c : form_.controls()) SyncControl(*c);
    // Focus comes last, after SyncForm and SyncControl have shown and enabled the windows, because
    // a hidden or disabled window cannot take it.
    SyncFocus();
    syncing_ = false;
  }

  void RunModal() override {
    // Other windows of the program wait while a modal form is up.
    struct Search {
      HWND self;
      std::vector<HWND> disabled;
    } search{hwnd_, {}};
    // The callback is a plain function pointer and cannot capture, so the search state travels
    // through the LPARAM.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          // Windows that are already disabled are left out of the list. With nested modal forms,
          // the inner one therefore does not re-enable what the outer one has blocked.
          if (w != s->self && IsWindowVisible(w) && IsWindowEnabled(w)) s->disabled.push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    std::vector<HWND>& disabled = search.disabled;
    for (HWND w : disabled) EnableWindow(w, FALSE);
    MSG msg;
    // The loop ends when a handler hides the form, clears its modal state or destroys the window,
    // since Destroy sets hwnd_ to null. The conditions are tested after each dispatched message.
    while (hwnd_ && form_.visible() && form_.modal()) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got <= 0) {
        // WM_QUIT was meant for the whole program, so it is posted again for the message loop
        // outside this one.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    for (HWND w : disabled) {
      // A window on the list may have been destroyed while the modal form was up.
      if (IsWindow(w)) EnableWindow(w, TRUE);
    }
  }

  void Destroy() override {
    if (!hwnd_) return;
    HWND hwnd = hwnd_;
    // Cleared before anything is torn down: Sync then does nothing, RunModal leaves its loop, and
    // a second call, such as the one from the destructor, returns at once.
    hwnd_ = nullptr;
    for (auto& [control, view] : views_) {
      (void)control;
      // Without this property the window procedures find no control, so messages sent during
      // destruction no longer reach the model.
      RemovePropW(view.hwnd, kControlProperty);
    }
    views_.clear();
    // FormProc passes messages to the default procedure once the host property is gone. It must be
    // removed before DestroyWindow, which sends several messages.
    RemovePropW(hwnd, kHostProperty);
    // The child windows go with the form. Fonts and brushes are deleted after this call because
    // the controls use them until then.
    DestroyWindow(hwnd);
    for (auto& [key, font] : fonts_) {
      (void)key;
      DeleteObject(font);
    }
    fonts_.clear();
    for (auto& [colour, brush] : brushes_) {
      (void)colour;
      DeleteObject(brush);
    }
    brushes_.clear();
  }

  // --- Events from the real window ---------------------------------------

  LRESULT HandleFormMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_COMMAND:
        // A menu choice has no window handle and a zero high word. Everything else is a
        // notification from a child control, with the handle in lparam and the notification code
        // in the high word.
        if (lparam == 0 && HIWORD(wparam) == 0) {
          OnMenuCommand(LOWORD(wparam));
        } else {
          OnCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
        }
        return 0;
      case WM_CLOSE:
        // Returning 0 keeps DefWindowProcW from destroying the window, so the model decides
        // whether the form closes.
        form_.CloseRequested();
        return 0;
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORBTN: {
        // A read-only or disabled edit control also asks through WM_CTLCOLORSTATIC, so without its
        // own colour it gets the face colour rather than the white of an editable box.
        Control* control = ControlOf(reinterpret_cast<HWND>(lparam));
        HDC dc = reinterpret_cast<HDC>(wparam);
        if (control && control->back_colour() >= 0) {
          const COLORREF colour = static_cast<COLORREF>(control->back_colour());
          SetBkColor(dc, colour);
          // Windows paints the control's background with the returned brush but does not take it
          // over, so it has to stay valid after this call; BrushFor keeps it until Destroy.
          return reinterpret_cast<LRESULT>(BrushFor(colour));
        }
        // Labels, panels, frames and boxes stand on the window's 3D face colour.
        if (message != WM_CTLCOLOREDIT) {
          SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
          return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
      }
      case WM_KEYDOWN:
        // Keys arrive here when the form window itself has the focus. Keys typed in a control go
        // through HandleControlMessage.
        form_.KeyDown(static_cast<int>(wparam), ShiftState());
        return 0;
      case WM_ACTIVATE:
        if (LOWORD(wparam) != WA_INACTIVE) SyncFocus();
        break;
      case WM_EXITSIZEMOVE:
      case WM_SIZE:
        // Moves and sizes made by SyncForm come from the model and are not reported back to it.
        if (!syncing_ && hwnd_) ReportPlace();
        break;
      case WM_MOVE:
        if (!syncing_ && hwnd_) ReportPlace();
        break;
      default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  // Key and focus traffic of a subclassed control.
  bool HandleControlMessage(Control& control, HWND hwnd, UINT message, WPARAM wparam,
                            LPARAM lparam, LRESULT& result) {
    switch (message) {
      case WM_SETFOCUS:
        form_.FocusChangedByView(&control);
        return false;
      case WM_KEYDOWN: {
        const int code = static_cast<int>(wparam);
        // The model hears of every key first, including Tab, before the view decides where the key
        // goes.
        control.PressKey(code, ShiftState());
        // Tab moves the focus, except in a multiline text box, where it remains a character to
        // type.
        if (code == VK_TAB && !(control.multiline() && control.kind() == ControlKind::kTextBox)) {
          form_.FocusNext(&control);
          result = 0;
          return true;
        }
        return false;
      }
      case WM_CHAR: {
        if (control.kind() != ControlKind::kTextBox) {
          // Tab and Enter are reported to the model and then swallowed here. Other characters go
          // on to the control's own procedure.
          if (wparam == VK_TAB || wparam == VK_RETURN) {
            int ascii = static_cast<int>(wparam);
            if (control.on_key_press) control.on_key_press(ascii);
            result = 0;
            return true;
          }
          return false;
        }
        const wchar_t ch = static_cast<wchar_t>(wparam);
        if (ch >= 128) {
          return false;  // the edit control inserts it; EN_CHANGE tells the model
        }
        // Ctrl+letters other than the editing shortcuts reach the model as codes < 32.
        if (ch == 1 || ch == 3 || ch == 22 || ch == 24 || ch == 26) return false;
        // The key press has already moved the focus, so the tab character itself is dropped.
        if (ch == VK_TAB && !control.multiline()) {
          result = 0;
          return true;
        }
        // The caret can move without any notification, so text and selection are fetched first;
        // TypeChar would otherwise work from an old position. Returning true keeps the character
        // from the edit control, which would insert it as well.
        PullText(control);
        control.TypeChar(ch);
        result = 0;
        return true;
      }
      default:
        return false;
    }
  }

  // PictureProc forwards these messages because picture windows send no WM_COMMAND. A click counts
  // on release of the left button, after the matching MouseDown; the right button reports its
  // press alone.
  void PictureMouse(Control& control, UINT message) {
    switch (message) {
      case WM_MOUSEMOVE:
        control.MouseMove();
        break;
      case WM_LBUTTONDOWN:
        control.MouseDown(mouse::kLeft, ShiftState());
        break;
      case WM_RBUTTONDOWN:
        control.MouseDown(mouse::kRight, ShiftState());
        break;
      case WM_LBUTTONUP:
        control.Click();
        break;
      default:
        break;
    }
  }

  HICON IconFor(int picture) {
    if (picture == 0) return nullptr;
    auto it = icons_.find(picture);
    if (it != icons_.end()) return it->second;
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture),
                                               IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    // Ids the program does not hold are the system's stock icons (IDI_HAND, ...).
    if (!icon) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(picture));
    // A null result is stored too, so an id that cannot be loaded is not looked up at every
    // repaint.
    icons_[picture] = icon;
    return icon;
  }

  // Makes one brush per colour and keeps ownership in brushes_. Callers must not delete the brush
  // they get.
  HBRUSH BrushFor(COLORREF colour) {
    auto it = brushes_.find(colour);
    if (it != brushes_.end()) return it->second;
    HBRUSH brush = CreateSolidBrush(colour);
    brushes_[colour] = brush;
    return brush;
  }

 private:
  struct View {
    HWND hwnd = nullptr;
    Applied applied;
  };

  // Create and OuterRect both take the style from here, so the frame size worked out matches the
  // window really made. WS_VISIBLE is missing on purpose of order: the window stays hidden until
  // SyncForm shows it.
  DWORD FormStyle(DWORD& ex_style) const {
    ex_style = 0;
    switch (form_.border()) {
      case BorderStyle::kSizable:
        return WS_OVERLAPPEDWINDOW;
      case BorderStyle::kFixedSingle:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
      case BorderStyle::kToolWindow:
        ex_style = WS_EX_TOOLWINDOW;
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
      case BorderStyle::kTitleOnly:
        return WS_OVERLAPPED | WS_CAPTION;
      case BorderStyle::kFixedDialog:
      default:
        ex_style = WS_EX_DLGMODALFRAME;
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    }
  }

  // Outer window rectangle (pixels) for the model's place: left and top are
  // the window's own corner, width and height the designed client area.
  RECT OuterRect() const {
    DWORD ex_style = 0;
    const DWORD style = FormStyle(ex_style);
    RECT r{0, 0, ToPixels(form_.place().width), ToPixels(form_.place().height)};
    // Grows the client rectangle by frame, title and menu bar, which makes left and top negative.
    // Only the resulting width and height are used. A designed 4800 by 3600 twips is 320 by 240
    // pixels of client area at 96 DPI, and the frame is added around that.
    AdjustWindowRectEx(&r, style, HasMenu() ? TRUE : FALSE, ex_style);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    RECT outer{ToPixels(form_.place().left), ToPixels(form_.place().top), 0, 0};
    outer.right = outer.left + width;
    outer.bottom = outer.top + height;
    return outer;
  }

  void Create() {
    DWORD ex_style = 0;
    const DWORD style = FormStyle(ex_style);
    const RECT outer = OuterRect();
    hwnd_ = CreateWindowExW(ex_style, kFormClass, Widen(form_.title()).c_str(), style, outer.left,
                            outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) return;
    // Messages sent during CreateWindowExW find no host yet and get default handling. From here on
    // they reach HandleFormMessage.
    SetPropW(hwnd_, kHostProperty, this);
    // The window was created with this title and place, so the first SyncForm has nothing to
    // change there.
    applied_title_ = form_.title();
    applied_place_ = form_.place();
    if (form_.icon() != 0) {
      HICON icon = IconFor(form_.icon());
      SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
      SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    CreateMenuBar();
    for (const auto& c : form_.controls()) {
      if (c->kind() != ControlKind::kMenu) CreateControl(*c);
    }
    // Containers stay beneath what they hold.
    for (const auto& c : form_.controls()) {
      if (HasChildren(form_, *c)) {
        SetWindowPos(views_[c.get()].hwnd, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
    }
  }

  // OuterRect asks this before the menu bar exists, so the answer comes from the model and not
  // from the window.
  bool HasMenu() const {
    for (const auto& c : form_.controls()) {
      if (c->kind() == ControlKind::kMenu) return true;
    }
    return false;
  }

  // Top-level menu controls make the bar; a menu with children opens a popup of them.
  void CreateMenuBar() {
    if (!HasMenu()) return;
    HMENU bar = CreateMenu();
    for (const auto& c : form_.controls()) {
      if (c->kind() != ControlKind::kMenu || c->container() != nullptr) continue;
      HMENU popup = nullptr;
      for (const auto& item : form_.controls()) {
        if (item->container() != c.get() || item->kind() != ControlKind::kMenu) continue;
        // The popup is made when the first child turns up, so a top-level entry without children
        // stays a direct command with its own id. Entries inside a popup are always commands,
        // which limits menus to two levels.
        if (!popup) popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item->id()),
                    Widen(item->text()).c_str());
      }
      if (popup) {
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Widen(c->text()).c_str());
      } else {
        AppendMenuW(bar, MF_STRING, static_cast<UINT_PTR>(c->id()), Widen(c->text()).c_str());
      }
    }
    // The window owns an attached menu and destroys it, with its popups, along with itself;
    // Destroy therefore has no menu to release.
    SetMenu(hwnd_, bar);
  }

  // The id comes from the low word of WM_COMMAND, so menu ids must fit in 16 bits. It returns
  // right after the click, so the loop does not continue over a list that a handler may have
  // changed.
  void OnMenuCommand(int id) {
    for (const auto& c : form_.controls()) {
      if (c->kind() == ControlKind::kMenu && c->id() == id) {
        c->Click();
        return;
      }
    }
  }

  void CreateControl(Control& control) {
    const wchar_t* window_class = L"STATIC";
    // Controls start hidden, like the form. WS_CLIPSIBLINGS keeps overlapping siblings, such as a
    // frame and the controls on it, from painting over each other.
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex_style = 0;
    int extra_height = 0;
    switch (control.kind()) {
      case ControlKind::kButton:
        window_class = L"BUTTON";
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
      case ControlKind::kPictureButton:
      case ControlKind::kImage:
        window_class = kPictureClass;
        break;
      case ControlKind::kTextBox:
        window_class = L"EDIT";
        ex_style = WS_EX_CLIENTEDGE;
        style |= WS_TABSTOP | ES_LEFT;
        if (control.multiline()) {
          style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
        } else {
          style |= ES_AUTOHSCROLL;
        }
        break;
      case ControlKind::kLabel:
        // "&" marks an access key, as in the toolkit's labels; clicks reach the model.
        style |= SS_LEFT | SS_NOTIFY;
        break;
      case ControlKind::kPanel:
        ex_style = WS_EX_STATICEDGE;
        style |= SS_CENTER | SS_NOPREFIX;
        // SS_CENTERIMAGE centres the caption vertically; a panel that holds other controls keeps
        // its caption at the top.
        if (!HasChildren(form_, control)) style |= SS_CENTERIMAGE;
        break;
      case ControlKind::kFrame:
        window_class = L"BUTTON";
        style |= BS_GROUPBOX;
        break;
      case ControlKind::kCheckBox:
        window_class = L"BUTTON";
        // The check box, like the option button below, is not an automatic one, so a click does
        // not change its mark. The click goes to the model, and SyncControl then shows the state
        // the model has settled on.
        style |= BS_CHECKBOX | WS_TABSTOP;
        break;
      case ControlKind::kOptionButton:
        window_class = L"BUTTON";
        style |= BS_RADIOBUTTON | WS_TABSTOP;
        break;
      case ControlKind::kComboBox:
        window_class = L"COMBOBOX";
        style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | CBS_HASSTRINGS;
        // The height given for a combo box includes its drop-down list, so without this addition
        // the list would have no room to open. SyncControl adds the same 200 pixels when it moves
        // the control.
        extra_height = 200;
        break;
      case ControlKind::kMenu:
        return;
      case ControlKind::kListBox:
        window_class = L"LISTBOX";
        ex_style = WS_EX_CLIENTEDGE;
        // LBS_NOINTEGRALHEIGHT stops the list from shrinking to a whole number of rows, so it
        // keeps its designed height.
        style |= LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
        break;
    }
    const RECT r = ClientRectOf(control);
    HWND hwnd = CreateWindowExW(ex_style, window_class, Widen(control.text()).c_str(), style,
                                r.left, r.top, r.right - r.left, r.bottom - r.top + extra_height,
                                hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id())),
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return;
    // These properties lead the window procedures from a window to its control and host. They are
    // raw pointers, so both objects must outlive them.
    SetPropW(hwnd, kControlProperty, &control);
    SetPropW(hwnd, kHostProperty, this);
    // Picture windows already have PictureProc as their class procedure. The standard controls are
    // subclassed, and their original procedure is kept for the messages the view does not handle.
    if (control.kind() != ControlKind::kPictureButton && control.kind() != ControlKind::kImage) {
      auto old = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlSubclassProc)));
      SetPropW(hwnd, kOldProcProperty, reinterpret_cast<HANDLE>(old));
    }
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.font())), FALSE);
    View& view = views_[&control];
    view.hwnd = hwnd;
    view.applied.text = control.text();
    view.applied.place = r;
    // The window was made without WS_VISIBLE, so this records its true state; the SyncControl call
    // below then shows it if the model wants it visible.
    view.applied.visible = false;
    view.applied.enabled = true;
    view.applied.font_key = FontKey(control.font());
    SyncControl(control);
  }

  // Two fonts with the same key share one handle. A bold 8-point font gives "MS Sans Serif/8b", so
  // every property that changes the created font must appear in the key.
  static std::string FontKey(const Font& font) {
    return font.name + "/" + std::to_string(font.points) + (font.bold ? "b" : "") +
           (font.fixed_pitch ? "f" : "");
  }

  HFONT FontFor(const Font& requested) {
    Font font = requested;
    // The defaults are filled in before the key is built, so an unset font and an explicit "MS
    // Sans Serif" at 8 points share one handle.
    if (font.name.empty()) font.name = "MS Sans Serif";
    if (font.points == 0) font.points = 8;
    const std::string key = FontKey(font);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A negative height asks for the character height without internal leading, which is what a
    // point size means. At 96 DPI, 8 points give 8 * 96 / 72 = 10.67, so -11.
    HFONT handle = CreateFontW(-MulDiv(font.points, ScreenDpi(), 72), 0, 0, 0,
                               font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY,
                               static_cast<BYTE>(font.fixed_pitch ? (FIXED_PITCH | FF_MODERN)
                                                                  : (DEFAULT_PITCH | FF_SWISS)),
                               Widen(font.name).c_str());
    fonts_[key] = handle;
    return handle;
  }

  void SyncForm() {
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
    // Visibility is read from the window itself rather than from a stored value, so the form is
    // brought to the front when it really appears and not at every Sync.
    const bool shown = IsWindowVisible(hwnd_) != FALSE;
    if (form_.visible() && !shown) {
      ShowWindow(hwnd_, SW_SHOWNORMAL);
      SetForegroundWindow(hwnd_);
    } else if (!form_.visible() && shown) {
      ShowWindow(hwnd_, SW_HIDE);
    }
  }

  void SyncControl(Control& control) {
    auto it = views_.find(&control);
    if (it == views_.end()) return;
    HWND hwnd = it->second.hwnd;
    Applied& a = it->second.applied;
    const RECT r = ClientRectOf(control);
    // Places are compared in pixels, so a change in twips too small to move an edge costs no
    // window call.
    if (r.left != a.place.left || r.top != a.place.top || r.right != a.place.right ||
        r.bottom != a.place.bottom) {
      const int extra = control.kind() == ControlKind::kComboBox ? 200 : 0;
      SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top + extra,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      a.place = r;
    }
    const std::string font_key = FontKey(control.font());
    if (font_key != a.font_key) {
      SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control.font())), TRUE);
      a.font_key = font_key;
    }
    switch (control.kind()) {
      case ControlKind::kComboBox:
      case ControlKind::kListBox: {
        const bool combo = control.kind() == ControlKind::kComboBox;
        if (control.items() != a.items) {
          // The list is refilled as a whole when any item differs. That clears the selection of
          // the real control, so the stored index has to be made invalid as well.
          SendMessageW(hwnd, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
          for (const auto& item : control.items()) {
            SendMessageW(hwnd, combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(Widen(item).c_str()));
          }
          a.items = control.items();
          // -2 stands for "unknown": it differs from -1, no selection, and from every real index,
          // so the selection is always set again after a refill.
          a.list_index = -2;
        }
        if (control.list_index() != a.list_index) {
          SendMessageW(hwnd, combo ? CB_SETCURSEL : LB_SETCURSEL,
                       static_cast<WPARAM>(control.list_index()), 0);
          a.list_index = control.list_index();
        }
        break;
      }
      case ControlKind::kTextBox: {
        if (control.text() != a.text) {
          // The text goes in before the selection, because SetWindowTextW resets the caret.
          SetWindowTextW(hwnd, Widen(control.text()).c_str());
          a.text = control.text();
        }
        const std::string& text = control.text();
        // The model's byte offsets become UTF-16 offsets. For "éa" with sel_start 2 and sel_length
        // 1, this gives start 1 and end 2.
        const int start = Utf16Offset(text, control.sel_start());
        const int end = Utf16Offset(text, control.sel_start() + control.sel_length());
        DWORD cur_start = 0;
        DWORD cur_end = 0;
        // The user moves the caret without telling the view, so the comparison uses the real
        // selection and not a stored one. Skipping an equal selection also avoids needless
        // scrolling to the caret.
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&cur_start),
                     reinterpret_cast<LPARAM>(&cur_end));
        if (static_cast<int>(cur_start) != start || static_cast<int>(cur_end) != end) {
          SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
          SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
        }
        if (control.read_only() != a.read_only) {
          SendMessageW(hwnd, EM_SETREADONLY, control.read_only() ? TRUE : FALSE, 0);
          a.read_only = control.read_only();
        }
        break;
      }
      case ControlKind::kCheckBox:
      case ControlKind::kOptionButton:
        if (control.text() != a.text) {
          SetWindowTextW(hwnd, Widen(control.text()).c_str());
          a.text = control.text();
        }
        // The real mark is checked too, so a control whose own state has strayed from the model is
        // corrected even when the model did not change.
        if (control.checked() != a.checked ||
            (SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) != control.checked()) {
          SendMessageW(hwnd, BM_SETCHECK, control.checked() ? BST_CHECKED : BST_UNCHECKED, 0);
          a.checked = control.checked();
        }
        break;
      case ControlKind::kPictureButton:
      case ControlKind::kImage:
        if (control.picture() != a.picture) {
          // Storing the id and asking for a repaint is enough, as PictureProc reads the picture
          // from the model when it paints.
          a.picture = control.picture();
          InvalidateRect(hwnd, nullptr, TRUE);
        }
        break;
      default:
        if (control.text() != a.text) {
          SetWindowTextW(hwnd, Widen(control.text()).c_str());
          a.text = control.text();
        }
        break;
    }
    if (control.back_colour() != a.back_colour) {
      a.back_colour = control.back_colour();
      // The colour is applied when the control repaints and asks its parent through a WM_CTLCOLOR
      // message.
      InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (control.bordered() != a.bordered) {
      LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
      style = control.bordered() ? (style | WS_BORDER) : (style & ~static_cast<LONG_PTR>(WS_BORDER));
      SetWindowLongPtrW(hwnd, GWL_STYLE, style);
      // Windows keeps the frame metrics cached, so a changed border style takes effect only with
      // SWP_FRAMECHANGED.
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      a.bordered = control.bordered();
    }
    if (control.enabled() != a.enabled) {
      EnableWindow(hwnd, control.enabled() ? TRUE : FALSE);
      a.enabled = control.enabled();
      InvalidateRect(hwnd, nullptr, TRUE);
    }
    bool visible = control.visible();
    // Containers and their contents are sibling windows, so hiding a container does not hide what
    // is on it. The whole chain is checked here, and one hidden container hides the control.
    for (const Control* c = control.container(); c && visible; c = c->container()) {
      visible = c->visible();
    }
    if (visible != a.visible) {
      // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
      ShowWindow(hwnd, visible ? SW_SHOWNA : SW_HIDE);
      a.visible = visible;
    }
  }

  void SyncFocus() {
    if (!hwnd_ || !form_.visible()) return;
    Control* focus = form_.focus();
    // The focus is set only in the active window, so a form in the background does not pull it
    // away from the one in use.
    if (!focus || GetActiveWindow() != hwnd_) return;
    auto it = views_.find(focus);
    // Skipping the call when the focus is already right avoids another round of focus messages to
    // the model.
    if (it != views_.end() && GetFocus() != it->second.hwnd) SetFocus(it->second.hwnd);
  }

  // Brings the model's text and selection up to date before a typed character.
  void PullText(Control& control) {
    auto it = views_.find(&control);
    if (it == views_.end()) return;
    HWND hwnd = it->second.hwnd;
    const std::wstring wide = WindowText(hwnd);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Converts the edit control's UTF-16 positions to the model's byte offsets. With "éa" and the
    // caret after "é", position 1 becomes byte 2. The length is the difference of two byte
    // offsets, since a count of units would be wrong for such text.
    const int byte_start = Utf8Offset(wide, static_cast<int>(start));
    const int byte_end = Utf8Offset(wide, static_cast<int>(end));
    const std::string text = Narrow(wide);
    // Recorded before the model is told, so a Sync started from there finds the text already
    // applied and does not write it back over the user's typing.
    it->second.applied.text = text;
    control.TextChangedByView(text, byte_start, byte_end - byte_start);
  }

  void OnCommand(HWND child, UINT code) {
    // Drops the echoes of the view's own changes, and notifications whose window no longer has a
    // control.
    if (syncing_ || !child) return;
    Control* control = ControlOf(child);
    if (!control) return;
    switch (control->kind()) {
      case ControlKind::kButton:
      case ControlKind::kCheckBox:
      case ControlKind::kOptionButton:
        if (code == BN_CLICKED) control->Click();
        break;
      case ControlKind::kTextBox:
        if (code == EN_CHANGE) {
          const std::string text = Narrow(WindowText(child));
          // EN_CHANGE also follows a text set by the program. Equal texts mean there is nothing
          // new for the model.
          if (text != control->text()) PullText(*control);
        }
        break;
      case ControlKind::kComboBox:
        if (code == CBN_SELCHANGE) {
          const int index = static_cast<int>(SendMessageW(child, CB_GETCURSEL, 0, 0));
          // The user's choice is stored as applied before Choose runs. If the model keeps it, Sync
          // has nothing to do; if the model picks another index, Sync sees the difference and puts
          // that one in the control.
          views_[control].applied.list_index = index;
          control->Choose(index);
        }
        break;
      case ControlKind::kLabel:
        if (code == STN_CLICKED) control->Click();
        if (code == STN_DBLCLK) control->DoubleClick();
        break;
      case ControlKind::kListBox:
        if (code == LBN_SELCHANGE) {
          const int index = static_cast<int>(SendMessageW(child, LB_GETCURSEL, 0, 0));
          views_[control].applied.list_index = index;
          control->Choose(index);
        } else if (code == LBN_DBLCLK) {
          control->DoubleClick();
        }
        break;
      default:
        break;
    }
  }

  void ReportPlace() {
    RECT window{};
    RECT client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    // A minimised window reports a place off the screen and an empty client area, which must not
    // replace the form's real place.
    if (IsIconic(hwnd_)) return;
    // As in OuterRect, the corner is that of the outer window and the size that of the client
    // area. The client rectangle starts at 0, so its right and bottom are the width and height.
    Rect place{ToTwips(window.left), ToTwips(window.top), ToTwips(client.right),
               ToTwips(client.bottom)};
    // Sizes round-trip through pixels: keep the model's own twips when the
    // pixel size did not change, so designed sizes stay exact.
    if (ToPixels(form_.place().width) == client.right) place.width = form_.place().width;
    if (ToPixels(form_.place().height) == client.bottom) place.height = form_.place().height;
    if (ToPixels(form_.place().left) == window.left) place.left = form_.place().left;
    if (ToPixels(form_.place().top) == window.top) place.top = form_.place().top;
    // Marked as applied before the model hears of it, so the next SyncForm does not move the
    // window the user has just placed.
    applied_place_ = place;
    form_.MovedByView(place);
  }

  Form& form_;
  Win32Platform& platform_;
  // Null before creation, after a failed creation and once Destroy has begun.
  HWND hwnd_ = nullptr;
  bool syncing_ = false;
  std::string applied_title_;
  Rect applied_place_;
  // Keyed by the address of the model control, so an entry is valid as long as that control lives.
  // SyncControl and PullText skip controls without an entry.
  std::map<Control*, View> views_;
  std::map<std::string, HFONT> fonts_;
  std::map<int, HICON> icons_;
  std::map<COLORREF, HBRUSH> brushes_;
};

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32FormHost* host = HostOf(hwnd);
  // There is no host while the window is being created and none after Destroy has removed the
  // property.
  if (!host) return DefWindowProcW(hwnd, message, wparam, lparam);
  return host->HandleFormMessage(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK ControlSubclassProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Read before anything else, since the WM_NCDESTROY branch removes the property while the last
  // line still needs the original procedure.
  auto old = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kOldProcProperty));
  Win32FormHost* host = HostOf(hwnd);
  Control* control = ControlOf(hwnd);
  if (host && control) {
    LRESULT result = 0;
    if (host->HandleControlMessage(*control, hwnd, message, wparam, lparam, result)) return result;
  }
  // This is the last message a window gets. Window properties must be removed before it is gone,
  // and the original procedure is put back for the final call.
  if (message == WM_NCDESTROY) {
    RemovePropW(hwnd, kOldProcProperty);
    RemovePropW(hwnd, kHostProperty);
    RemovePropW(hwnd, kControlProperty);
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  }
  return CallWindowProcW(old, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32FormHost* host = HostOf(hwnd);
  Control* control = ControlOf(hwnd);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even when there is no control to draw, because an area that is
      // never validated makes Windows send WM_PAINT again and again.
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      if (host && control) {
        HICON icon = host->IconFor(control->picture());
        if (icon) {
          // Enabling and disabling invalidates the window in SyncControl, which brings the
          // painting back here to switch between the normal and the greyed icon.
          if (IsWindowEnabled(hwnd)) {
            DrawIconEx(dc, 0, 0, icon, r.right, r.bottom, 0, nullptr, DI_NORMAL);
          } else {
            DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, 0, 0, r.right,
                       r.bottom, DST_ICON | DSS_DISABLED);
          }
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
      if (host && control) host->PictureMouse(*control, message);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// The window is created inside the constructor but stays hidden until Sync runs on a visible form.
// The host keeps references, so form and platform must outlive it. If creation failed, Handle()
// gives null.
std::unique_ptr<FormHost> CreateWin32FormHost(Form& form, Win32Platform& platform) {
  return std::make_unique<Win32FormHost>(form, platform);
}

}  // namespace tovik
