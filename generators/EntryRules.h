// The entry check shared by the three generator windows: the limits that a
// Visual Basic message box puts on its text.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace tovik {

enum class EntryKind { kMessage = 0, kTitle = 1 };

inline constexpr const char* kEntryErrorTitle = "String Error";
inline constexpr const char* kLongWordMessage =
    "VB will will truncate this long word at the 255th character.  Try again!";
inline constexpr const char* kLongMessageMessage =
    "VB will only allow 1,024 characters in a message box.  Try again!";
inline constexpr const char* kEmptyMessageMessage = "What good's a message box without a message?";

// Checks the text against the word rule (no word of 255 characters or more
// before a blank) and, for messages, the message rule (at most 1,024
// characters). Shows one message box for every rule broken, in order;
// returns true when the text passes.
bool CheckEntryText(Platform& platform, const std::string& text, EntryKind kind);

}  // namespace tovik
