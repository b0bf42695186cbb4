// Orvanel's entry point.
#include "app/startup.h"

int main(int argc, char** argv) { return orv::app::run_program(argc, argv); }
