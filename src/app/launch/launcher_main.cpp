#include "app/launch/launcher.h"

int main(int argc, char** argv) { return orv::app::run_launcher(argc, argv); }
