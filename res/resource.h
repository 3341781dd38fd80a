// Resource identifiers of Tarnby: the dialog template, its controls, the icon
// and the logo. The numbers are part of the program's resource interface and
// do not change.
#pragma once

// Texts and frames the program never addresses.
inline constexpr int IDC_STATIC = -1;

inline constexpr int IDD_TARNBY_DIALOG = 102;
inline constexpr int IDI_MAIN = 129;
inline constexpr int IDB_LOGO = 130;
inline constexpr int IDS_SOCKETS_INIT_FAILED = 103;

inline constexpr int IDC_EDIT_QUERY = 1000;
inline constexpr int IDC_RADIO_DOMAIN = 1001;
inline constexpr int IDC_RADIO_REGISTRAR = 1002;
inline constexpr int IDC_RADIO_NAMESERVER = 1003;
inline constexpr int IDC_RADIO_IP = 1004;
inline constexpr int IDC_RADIO_RAW = 1005;
inline constexpr int IDC_CHECK_RECURSE = 1006;
inline constexpr int IDC_BUTTON_WHOIS = 1007;
inline constexpr int IDC_CHECK_SPECIFIED_SERVER = 1008;
inline constexpr int IDC_COMBO_SERVER = 1009;
inline constexpr int IDC_EDIT_PORT = 1010;
inline constexpr int IDC_EDIT_RESULT = 1011;
inline constexpr int IDC_EDIT_VERSION = 1012;
inline constexpr int IDC_EDIT_POWERBY = 1013;
inline constexpr int IDC_EDIT_PARTNER = 1014;
inline constexpr int IDC_BUTTON_GO = 1015;
inline constexpr int IDC_BUTTON_HELP = 1016;
inline constexpr int IDC_BUTTON_UPDATE = 1017;
inline constexpr int IDC_EDIT_QUICKURL = 1018;
inline constexpr int IDC_BUTTON_QUICKLAUNCH = 1019;
inline constexpr int IDC_BUTTON_CLEAR = 1020;
inline constexpr int IDC_BUTTON_COPY = 1021;
inline constexpr int IDC_BUTTON_SAVE = 1022;
inline constexpr int IDC_CHECK_AUTOCLEAR = 1023;
inline constexpr int IDC_STATIC_LOGO = 1024;
