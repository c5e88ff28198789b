// The generator's shape and icon code is built into this test program so the tests can
// draw the recipes and compare them with the committed files.
#include "../../../tools/icongen/ButtonShapes.cpp"
#include "../../../tools/icongen/ControlIcons.cpp"
#include "../../../tools/icongen/Icons.cpp"
#include "../../../tools/icongen/ModeIcons.cpp"
#include "../../../tools/icongen/Picture.cpp"
#include "../../../tools/icongen/RewardIcons.cpp"
#include "../../../tools/icongen/Shape.cpp"
