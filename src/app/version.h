// The program's version number, as the usage text, --version and the About box show it.
#pragma once

#define ZELT_VERSION "2.99.02"
