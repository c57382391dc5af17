// Resource ids of the program's icons and pictures, shared by the form
// models (which name a picture by id) and tovik.rc (which holds the images).
// Plain numbers only: the resource compiler reads this file too.
#pragma once

#define TOVIK_ICON_PROGRAM 1
// The twenty toolbar buttons, left to right: TOVIK_PICTURE_BUTTON_BASE + 1 .. + 20.
#define TOVIK_PICTURE_BUTTON_BASE 100
#define TOVIK_PICTURE_CLOCK_STOPPED 121
#define TOVIK_PICTURE_CLOCK_RUNNING 122
