#pragma once
// Resource and control ids of the about program (res/infopane.res).

constexpr unsigned IDD_INFOPANE_DIALOG = 102;
constexpr unsigned IDR_MAINFRAME = 128;

constexpr int IDC_TITLE = 1000;
constexpr int IDC_SPLASH = 1018;

constexpr unsigned IDS_PACKAGE_KEY = 1005;        // "SOFTWARE\Quellmark\TcpPackages"
constexpr unsigned IDS_VERSION_VALUE = 1008;      // "Version"
constexpr unsigned IDS_PRODUCT = 1011;            // "Harbormon Netglass"
constexpr unsigned IDS_VER = 1012;                // "Ver"
constexpr unsigned IDS_PRODUCTNAME_VALUE = 1014;  // "ProductName"
constexpr unsigned IDS_SEPARATOR = 1015;          // "\"
constexpr unsigned IDS_BLANK = 1016;              // " "
constexpr unsigned IDS_SPLASH_FILE = 1019;        // "splash.bmp"
constexpr unsigned IDS_TARGET_VALUE = 1020;       // "Target"
constexpr unsigned IDS_WEB_FOLDER = 1021;         // "Web"
constexpr unsigned IDS_MAIN_PRODUCT = 1022;       // "Harbormon"
