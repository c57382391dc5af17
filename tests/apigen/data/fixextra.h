/* A second header of the same library: its constants get a heading of their own. */
#include "fixbase.h"
#define FIX_EXTRA 1
#define FIX_FROM_BASE BASE_VALUE
#define FIX_FROM_EXPRESSION BASE_EXPRESSION
