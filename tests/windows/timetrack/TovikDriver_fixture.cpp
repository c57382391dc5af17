#include "../shell/TovikDriver_fixture.cpp"
