/* Read for its definitions only: its own constants are not written. */
#define BASE_VALUE 0x20
#define BASE_EXPRESSION (BASE_VALUE | 1)
