// Secrets stay out of the real tovik.exe's clipboard history: another process
// copies a text marked the way password managers mark theirs, and the history
// gains no entry and shows nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "tests/windows/support/ClipPeer.h"
#include "tests/windows/support/TovikDriver.h"

namespace tovik::wine {
namespace {

constexpr int kClipBoxId = 120;  // SSCombo1, after the twenty buttons

int ItemCount(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

std::wstring LastItem(HWND combo) {
  const int last = ItemCount(combo) - 1;
  if (last < 0) return L"<empty>";
  const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, last, 0));
  if (length < 0) return L"<unreadable>";
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, last, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

HGLOBAL BlockOf(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  if (void* target = GlobalLock(block)) {
    std::memcpy(target, data, size);
    GlobalUnlock(block);
    return block;
  }
  GlobalFree(block);
  return nullptr;
}

// How a copy is marked beside its text.
struct Mark {
  const char* what;
  const wchar_t* format;       // null: no mark
  std::optional<DWORD> value;  // the DWORD stored under the format; none: an empty block
  bool private_copy;           // whether clipboard monitors are asked to leave it out
};

// Puts `text` and its mark on the clipboard from this process, which is
// another program to tovik. The clipboard needs an owner window to take data.
::testing::AssertionResult CopyMarked(const std::wstring& text, const Mark& mark) {
  HWND owner =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (owner == nullptr) return ::testing::AssertionFailure() << "no owner window";
  // tovik may still be reading the previous change.
  if (!WaitFor([&] { return OpenClipboard(owner) != FALSE; })) {
    DestroyWindow(owner);
    return ::testing::AssertionFailure() << "the clipboard stays open elsewhere";
  }
  EmptyClipboard();
  bool ok = SetClipboardData(CF_UNICODETEXT,
                             BlockOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t))) != nullptr;
  if (mark.format != nullptr) {
    const UINT format = RegisterClipboardFormatW(mark.format);
    const DWORD value = mark.value.value_or(0);
    HGLOBAL block = BlockOf(&value, mark.value ? sizeof value : 1);
    ok = ok && format != 0 && SetClipboardData(format, block) != nullptr;
  }
  CloseClipboard();
  DestroyWindow(owner);
  if (!ok) return ::testing::AssertionFailure() << "could not set the clipboard";
  return ::testing::AssertionSuccess();
}

TEST(PrivateClipboardWineTest, AMarkedCopyAddsNoEntryAndShowsNothing) {
  WriteSettings({{"VB Path", ""}});
  cliptest::PeerViewer peer;  // after tovik in the chain: its n-th change says tovik is done
  ASSERT_TRUE(peer.joined());
  int changes = 0;
  ASSERT_TRUE(CopyMarked(L"start-up text", {"plain", nullptr, std::nullopt, false}));
  ASSERT_TRUE(peer.WaitForDraws(++changes));
  Tovik tovik;
  ASSERT_NE(tovik.toolbar(), nullptr);
  HWND combo = tovik.Control(kClipBoxId);
  ASSERT_EQ(ItemCount(combo), 1);

  const Mark marks[] = {
      {"excluded from monitor processing", L"ExcludeClipboardContentFromMonitorProcessing",
       std::nullopt, true},
      {"excluded from clipboard history", L"CanIncludeInClipboardHistory", 0, true},
      // Allowed explicitly: an ordinary copy.
      {"allowed in clipboard history", L"CanIncludeInClipboardHistory", 1, false},
      {"unmarked", nullptr, std::nullopt, false},
  };
  int entries = 1;
  for (const Mark& mark : marks) {
    SCOPED_TRACE(mark.what);
    const std::wstring text = L"copy " + std::to_wstring(changes) + L" " + Widen(mark.what);
    ASSERT_TRUE(CopyMarked(text, mark));
    ASSERT_TRUE(peer.WaitForDraws(++changes));
    if (!mark.private_copy) ++entries;
    EXPECT_EQ(ItemCount(combo), entries);
    if (!mark.private_copy) {
      EXPECT_EQ(LastItem(combo), text);
    }
    EXPECT_FALSE(FindMessageBox(tovik.process().id()).has_value());
  }
}

}  // namespace
}  // namespace tovik::wine
