// The form model: windows and controls as plain state plus events.
//
// A window of the program is a class derived from Form that creates its
// controls under their documented names in its constructor and wires their
// events to member functions. The model is the source of truth: the Win32
// view mirrors it, native tests drive it directly (Click(), Type(), ...).
//
// Places and sizes are in twips. A control inside a panel or frame is placed
// relative to its container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/forms/ItemList.h"

namespace tovik {

class Form;

enum class ControlKind {
  kButton,         // command button (3D or plain)
  kPictureButton,  // image that acts as a button (toolbar)
  kImage,          // picture holder, never clickable
  kTextBox,        // edit box (single or multi line)
  kLabel,          // static text
  kPanel,          // 3D panel: a bevelled area with an optional caption
  kFrame,          // group box with a caption
  kCheckBox,
  kOptionButton,
  kComboBox,  // drop-down list (not editable)
  kListBox,
  kMenu,  // menu item: top-level ones form the menu bar, their children popups
  kDriveList,  // drop-down of the drives (drive())
  kDirList,    // a folder, its parent folders and its subfolders (dir_path())
  kFileList,   // the files of a folder that match a pattern (file_path(), file_pattern())
};

// Mouse buttons, as in the toolkit's mouse events.
namespace mouse {
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 4;
}  // namespace mouse

// Shift state bits of key and mouse events.
namespace shift {
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
}  // namespace shift

// Virtual key codes used by the model (the Windows values).
namespace key {
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kDelete = 46;
constexpr int kClipboardChanged = 127;  // sent by the clipboard hook
}  // namespace key

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Scroll bars of a multi-line text box. A box with a horizontal bar does not
// wrap its lines.
enum class ScrollBars { kNone, kHorizontal, kVertical, kBoth };

// A scroll of a multi-line text box's lines, asked for by the program (the
// box's caret and selection stay where they are).
enum class TextScroll { kLineUp, kLineDown, kPageUp, kPageDown, kTop, kBottom };

// One change of a list's items, as the view applies it: an item added or
// removed at an index, `count` items appended from `index` on (the list's end
// then), or the whole list to be filled again.
struct ItemEdit {
  enum class Kind { kAdd, kRemove, kRefill, kAppend };
  Kind kind = Kind::kRefill;
  int index = 0;
  int count = 1;
};

struct Font {
  std::string name;  // empty: the window's default font
  int points = 0;
  bool bold = false;
  bool fixed_pitch = false;
};

class Control {
 public:
  Control(Form& form, std::string name, ControlKind kind, Rect place, Control* container);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // --- Identity ------------------------------------------------------------
  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }
  Form& form() const { return form_; }
  Control* container() const { return container_; }
  // Win32 control id, unique within the form (assigned in creation order from 100).
  int id() const { return id_; }

  // --- State ---------------------------------------------------------------
  const Rect& place() const { return place_; }
  void SetPlace(Rect place);
  // Caption of buttons, labels, panels, frames, check and option boxes; text of a text box.
  const std::string& text() const { return text_; }
  void SetText(const std::string& text);  // fires change for text boxes
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  // Check box: ticked; option button: chosen.
  bool checked() const { return checked_; }
  void SetChecked(bool checked);  // fires click when it changes
  // Picture of picture buttons and images: a resource id (0 none).
  int picture() const { return picture_; }
  void SetPicture(int picture);
  const Font& font() const { return font_; }
  void SetFont(Font font);
  // Background colour as 0xBBGGRR; -1 is the window's own colour.
  int back_colour() const { return back_colour_; }
  void SetBackColour(int colour);
  // A single-line border around the control.
  bool bordered() const { return bordered_; }
  void SetBordered(bool bordered);
  // Text box: multi line with scroll bars; read only.
  bool multiline() const { return multiline_; }
  void SetMultiline(bool multiline) { multiline_ = multiline; }
  // Multi-line text box: its scroll bars (a vertical one unless set).
  ScrollBars scroll_bars() const { return scroll_bars_; }
  void SetScrollBars(ScrollBars bars) { scroll_bars_ = bars; }
  bool read_only() const { return read_only_; }
  void SetReadOnly(bool read_only);
  // Text box: the longest text it holds (0: no limit of its own).
  int max_length() const { return max_length_; }
  void SetMaxLength(int max_length) { max_length_ = max_length; }
  // Tab order: controls with a tab index take part in Tab and Enter moves.
  int tab_index() const { return tab_index_; }
  void SetTabIndex(int tab_index) { tab_index_ = tab_index; }
  // Text box selection (0-based, in bytes of the UTF-8 text). SetText puts
  // the caret at the end of the new text.
  int sel_start() const { return sel_start_; }
  int sel_length() const { return sel_length_; }
  void SetSelection(int start, int length);
  std::string SelectedText() const;

  // List and combo boxes.
  const ItemList& items() const { return items_; }
  void AddItem(const std::string& item);
  void RemoveItem(int index);
  void Clear();
  int list_index() const { return list_index_; }  // -1: nothing chosen
  void SetListIndex(int index);                   // fires click when it changes
  // The item edits made since the view last took them, oldest first, so the
  // view changes only what changed. Clear(), and more edits than the view
  // would sensibly replay, leave one kRefill.
  std::vector<ItemEdit> TakeItemEdits();
  // --- Bulk list filling ---
  // Appends every item at once: the form's view is told once, not per item,
  // so a list of thousands of lines is applied in one go.
  void AddItems(ItemList items);
  void AddItems(const std::vector<std::string>& items) { AddItems(ItemList(items)); }
  // The edits TakeItemEdits() would hand over, left in place (the view looks
  // whether a refill is coming before it applies them).
  const std::vector<ItemEdit>& pending_item_edits() const { return item_edits_; }

  // --- Drive, directory and file lists -----------------------------------------
  // Their items are computed here from the platform's listings, so every
  // platform shows the same lists; a new listing changes the items by what
  // differs. They are empty until the form sets a drive, folder or path.
  //
  // Drive list (kDriveList): the platform's drives ("c:"), drive() chosen.
  // SetDrive (or choosing an item) re-reads the drives and fires on_change
  // when the drive changed; false when no such drive is listed.
  const std::string& drive() const { return drive_; }
  bool SetDrive(const std::string& drive);
  // Directory list (kDirList): the drive's root ("c:\"), then each folder of
  // dir_path() down to itself (chosen), then its subfolders, sorted
  // case-insensitively. SetDirPath takes a full path ("c:\vb\proj"; a bare
  // drive "d:" means its root) and fires on_change when the path changed;
  // false, leaving the list as it was, when the folder cannot be read (a
  // drive with no disk). A double-click opens the chosen item.
  const std::string& dir_path() const { return dir_path_; }
  bool SetDirPath(const std::string& path);
  // The full path of a directory list's item; "" out of range.
  std::string DirItemPath(int index) const;
  // File list (kFileList): the names of the files in file_path() matching
  // file_pattern(), sorted case-insensitively; list_index(), on_click and
  // on_double_click as a list box. Each setter re-reads the listing.
  void SetFilePath(const std::string& dir);
  const std::string& file_path() const { return file_path_; }
  void SetFilePattern(const std::string& pattern);  // default "*.*"
  const std::string& file_pattern() const { return file_pattern_; }
  void RefreshFiles();

  // --- List boxes: extended selection, top line, tab stops --------------------
  // A list box with extended multiple selection (Ctrl and Shift with the
  // mouse) has any set of its items selected; list_index() is not used then.
  bool multi_select() const { return multi_select_; }
  void SetMultiSelect(bool multi_select) { multi_select_ = multi_select; }
  bool selected(int index) const;
  // The selected items' indexes, ascending.
  std::vector<int> SelectedIndexes() const;
  void SetSelected(int index, bool selected);
  void ClearSelection();
  // Changes whenever the program changes the selection, so the view applies
  // it only then (what the view reports itself leaves it as it is).
  int selection_version() const { return selection_version_; }
  // Used by the Win32 view when the user changed the selection.
  void SelectionChangedByView(const std::vector<int>& selected);
  // Scrolls the list so that the item is its top line.
  void SetTopIndex(int index);
  int top_index() const { return top_index_; }
  // Counts SetTopIndex calls: the view scrolls once for each new one.
  int top_index_requests() const { return top_index_requests_; }
  // Tab stops in dialog units for the TABs in the items (empty: the default ones).
  const std::vector<int>& tab_stops() const { return tab_stops_; }
  void SetTabStops(std::vector<int> stops) { tab_stops_ = std::move(stops); }
  // Combo box: shows the entry as the chosen one without firing click.
  void ShowListIndex(int index);

  // --- Text boxes: scroll requests ---
  // Multi-line text box: scrolls its lines as asked; the view applies the
  // requests in order, once each.
  void RequestScroll(TextScroll scroll);
  // The requests the view has not applied yet, oldest first.
  const std::vector<TextScroll>& scroll_requests() const { return scroll_requests_; }
  // Used by the view: hands over the pending requests and forgets them.
  std::vector<TextScroll> TakeScrollRequests();

  // --- Events (set by the form) ----------------------------------------------
  std::function<void()> on_click;
  std::function<void()> on_double_click;
  std::function<void()> on_change;
  std::function<void()> on_got_focus;
  // A typed character; set it to 0 to swallow it, or change it.
  std::function<void(int& key_ascii)> on_key_press;
  std::function<void(int& key_code, int shift)> on_key_down;
  std::function<void(int button, int shift, int x, int y)> on_mouse_down;
  std::function<void(int button, int shift, int x, int y)> on_mouse_move;

  // --- What a user does (tests call these; so does the Win32 view) ----------
  // A click: runs on_click when the control is enabled and visible.
  void Click();
  void DoubleClick();
  // Types the characters (UTF-8) one by one, as the keyboard would: for
  // each, the key-down (PressKey) and then the character (TypeChar). "\r" is
  // Enter, "\b" backspace, "\t" Tab, "\x1b" Esc.
  void Type(const std::string& text);
  // Key-down only (on_key_down); the view calls it for WM_KEYDOWN.
  // In a multi-line text box, where Tab is text, Ctrl+Tab then moves the
  // focus to the next control of the tab order and Ctrl+Shift+Tab back.
  void PressKey(int key_code, int shift_state = 0);
  // The character of a key, as a Unicode code point: on_key_press first,
  // then a text box takes what was not swallowed, and what it does not take
  // (Tab, Enter, Esc) goes to the form's keyboard navigation
  // (Form::DefaultKey). The view calls it for WM_CHAR. Enter is 13,
  // Ctrl+Enter 10.
  void TypeChar(int key_ascii, int shift_state = 0);
  // Pastes text at the selection: no key events, one change.
  void Paste(const std::string& text);
  void MouseDown(int button, int shift_state = 0);
  void MouseMove();
  // Chooses a list item as a user would (click on it).
  void Choose(int index);
  void SetFocus();
  bool HasFocus() const;
  // Visible, and so is every container it is placed in.
  bool Showing() const;

  // Used by the Win32 view when the real control's text changed under it.
  void TextChangedByView(const std::string& text, int sel_start, int sel_length);

 private:
  friend class Form;
  void InsertText(const std::string& text);
  void Changed();
  void RecordItemEdit(ItemEdit edit);

  Form& form_;
  std::string name_;
  ControlKind kind_;
  Rect place_;
  Control* container_;
  int id_ = 0;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  int picture_ = 0;
  Font font_;
  int back_colour_ = -1;
  bool bordered_ = false;
  bool multiline_ = false;
  ScrollBars scroll_bars_ = ScrollBars::kVertical;
  bool read_only_ = false;
  int max_length_ = 0;
  int tab_index_ = -1;
  int sel_start_ = 0;
  int sel_length_ = 0;
  ItemList items_;
  int list_index_ = -1;
  std::vector<ItemEdit> item_edits_;
  // --- Drive, directory and file lists ---
  // Makes items() equal to `items` by removing and inserting what differs.
  void ReplaceItems(const std::vector<std::string>& items);
  std::string drive_;
  std::string dir_path_;
  int dir_open_count_ = 0;  // items that are dir_path_ and its parents
  std::string file_path_;
  std::string file_pattern_ = "*.*";
  // --- List boxes: extended selection, top line, tab stops ---
  bool multi_select_ = false;
  // 1 for a selected item; may be shorter than items_: the rest is not
  // selected. Bytes, not bits, so a long list's selection is read at once.
  std::vector<std::uint8_t> selected_;
  int selection_version_ = 0;
  int top_index_ = 0;
  int top_index_requests_ = 0;
  std::vector<int> tab_stops_;
  // --- Text boxes: scroll requests ---
  std::vector<TextScroll> scroll_requests_;
};

enum class BorderStyle { kSizable, kFixedDialog, kFixedSingle, kToolWindow, kTitleOnly };

// A window of the program.
class Form {
 public:
  Form(Platform& platform, std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  Platform& platform() const { return platform_; }

  // --- Lifecycle -------------------------------------------------------------
  // Creates the window if needed (Load runs then), then shows it modeless.
  void Show();
  // Shows the window modal: returns when it is hidden (the fake returns at once).
  void ShowModal();
  // Creates the window without showing it (Load runs then).
  void Load();
  void Hide();
  // Destroys the window; a later Show creates it anew and runs Load again.
  void Unload();
  bool loaded() const { return host_ != nullptr; }
  bool visible() const { return visible_; }
  // Records that the platform has shown the window by other means (the
  // toolbar is shown by the topmost-band call, which also makes it visible).
  void MarkShown() { visible_ = true; }
  bool modal() const { return modal_; }
  WindowHandle handle() const;
  // Counts Show and ShowModal calls, so the view can bring a window that is
  // already visible forward (and restore it when minimised).
  int show_count() const { return show_count_; }
  // A window shown without activation never takes the activation or the
  // keyboard from the window the user works in.
  bool shows_without_activation() const { return shows_without_activation_; }
  // The window that owns this one: the first form loaded (the toolbar) for
  // every other window; none for that first form itself.
  Form* Owner() const;

  // --- Window state ----------------------------------------------------------
  const std::string& title() const { return title_; }
  void SetTitle(const std::string& title);
  const Rect& place() const { return place_; }
  void SetPlace(Rect place);
  void Move(int left, int top);
  void Resize(int width, int height);
  BorderStyle border() const { return border_; }
  bool topmost() const { return topmost_; }
  // Records the band; the caller also asks the platform to change the real window.
  void SetTopmostFlag(bool topmost) { topmost_ = topmost; }
  int icon() const { return icon_; }
  // Centres the window on the screen at its current size.
  void Centre();

  // --- Controls --------------------------------------------------------------
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  Control* Find(const std::string& name) const;
  Control* focus() const { return focus_; }
  // Moves the focus to the next control of the tab order after `from`
  // (from the start when null), or to the one before it.
  void FocusNext(const Control* from);
  void FocusPrevious(const Control* from);
  // The control that Esc presses (the window's Cancel); null: Esc does nothing.
  Control* cancel_control() const { return cancel_control_; }
  void SetCancelControl(Control& control) { cancel_control_ = &control; }

  // --- Keyboard navigation ----------------------------------------------------
  // A key that no handler took, typed in `from` (null: the window itself):
  // Tab and Shift+Tab move the focus through the tab order, Enter presses a
  // focused button, Esc presses the cancel control. Returns whether it acted.
  bool DefaultKey(Control* from, int key_ascii, int shift_state);
  // Alt with a letter: the control whose caption marks that letter with "&"
  // (the first after the focus, in creation order) is reached: a button,
  // check box or option button is focused and pressed; a label or frame
  // passes the focus to the next control of the tab order after it. Menus
  // are left to the menu bar. Returns whether a control was reached.
  bool AccessKey(int code_point);

  // --- Called by the view ----------------------------------------------------
  // The user closed the window with its close command. Default: QueryClose
  // then Hide (or Unload when the form says so).
  void CloseRequested();
  void FocusChangedByView(Control* control);
  // The user moved or resized the real window (outer place, in twips).
  void MovedByView(Rect place);
  // Windows is ending the user's session (log off, shut down, restart): the
  // process ends right after this returns, so whatever must survive is
  // written here, synchronously.
  virtual void SessionEnding() {}
  // Key-down that reached the form itself (not a control).
  virtual void KeyDown(int key_code, int shift_state) {
    (void)key_code;
    (void)shift_state;
  }
  // Called after any model change, so the host can mirror it.
  void NotifyChanged();
  FormHost* host() const { return host_.get(); }

 protected:
  // Runs when the window is created (first show or Load).
  virtual void OnLoad() {}
  // Runs when the user closes the window with its close command; the default hides it.
  virtual void OnCloseCommand() { Hide(); }
  // Runs when the window is destroyed.
  virtual void OnUnload() {}
  // Runs after the window's size changed (by Resize or by the user).
  virtual void OnResize() {}

  Control& Add(std::string name, ControlKind kind, Rect place, Control* container = nullptr);
  void SetBorder(BorderStyle border) { border_ = border; }
  void SetIcon(int icon) { icon_ = icon; }
  void SetShowsWithoutActivation(bool value) { shows_without_activation_ = value; }

 private:
  friend class Control;
  void FocusStep(const Control* from, bool forward);
  Platform& platform_;
  std::string name_;
  std::string title_;
  Rect place_;
  BorderStyle border_ = BorderStyle::kFixedDialog;
  bool topmost_ = false;
  int icon_ = 0;
  bool visible_ = false;
  bool modal_ = false;
  bool shows_without_activation_ = false;
  int show_count_ = 0;
  std::vector<std::unique_ptr<Control>> controls_;
  Control* focus_ = nullptr;
  Control* cancel_control_ = nullptr;
  std::unique_ptr<FormHost> host_;
  int next_id_ = 100;
};

}  // namespace tovik
