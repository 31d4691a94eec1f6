// The command numbers of the menus, the toolbar and the accelerators. They stay the numbers the
// project has always used, so that the tables below read like the menu they build.
#pragma once

namespace kestrova::command {

inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kClose = 57602;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintDirect = 57608;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kRecentFile = 57616;  // the first of the four recent-file entries
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;

inline constexpr int kGenerateC = 32772;
inline constexpr int kGenerateVhdl = 32773;
inline constexpr int kSynthesize = 32775;
inline constexpr int kPlaceAndRoute = 32776;
inline constexpr int kCompileC = 32777;
inline constexpr int kExecute = 32778;  // the toolbar's twin of kRun
inline constexpr int kDisconnect = 32779;
inline constexpr int kComSettings = 32780;
inline constexpr int kReload = 32783;
inline constexpr int kRun = 32790;
inline constexpr int kConnect = 32791;  // free to choose; distinct from every number above
inline constexpr int kCosimulate = 32792;
inline constexpr int kZoomIn = 32793;
inline constexpr int kZoomOut = 32794;
inline constexpr int kZoomActualSize = 32795;
inline constexpr int kZoomFit = 32796;
inline constexpr int kExportDiagram = 32797;
inline constexpr int kViewLegend = 32798;
inline constexpr int kUserGuide = 32799;
inline constexpr int kViewConsole = 32800;

inline constexpr int kRecentFileCount = 4;
inline constexpr int kSeparator = 0;  // in the menu and toolbar tables

}  // namespace kestrova::command
