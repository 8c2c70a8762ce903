// Program entry: hands the command line to the application shell.
#include "app/zelt_main.h"

int main(int argc, char** argv) { return zelt::ZeltMain(argc, argv); }
