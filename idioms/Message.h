// The message record handed to every handler, and the message-box codes.
#pragma once
#include <cstdint>

struct TMessage {
    int16_t x = 0; // pointer position in client pixels, for mouse messages
    int16_t y = 0;
};

// Message-box flags and answers, with the old platform's values.
enum : unsigned {
    MB_OK = 0x0000,
    MB_YESNO = 0x0004,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_BUTTONMASK = 0x000F,
    MB_ICONMASK = 0x00F0,
};
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// Help viewer requests.
enum HelpCommand : int {
    HELP_INDEX = 3,
    HELP_HELPONHELP = 4,
};
