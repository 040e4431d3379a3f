#include "about/InfopaneApp.h"

// The one application object.
CInfopaneApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
