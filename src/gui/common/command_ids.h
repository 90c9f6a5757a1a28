#pragma once

// Command numbers of the menus, toolbar and accelerators. The numbers are the
// historic resource ids; they identify a command everywhere (routing, tests).
namespace korimo::cmd {

// Project file ("网络图(&F)")
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PAGE_SETUP = 57605;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_COUNT = 6;
inline constexpr int ID_FILE_MRU_LAST = ID_FILE_MRU_FILE1 + ID_FILE_MRU_COUNT - 1;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_PROJECT_PROPERTIES = 32800;
inline constexpr int ID_SAVE_PICTURE = 32796;
inline constexpr int ID_FILE_IMPORT = 32801;
inline constexpr int ID_FILE_EXPORT = 32802;

// Works ("工作(&E)")
inline constexpr int ID_WORK_ANALYSE = 32773;
inline constexpr int ID_VIEW_WORKLIST = 32774;
inline constexpr int ID_WORK_NEW = 32775;
inline constexpr int ID_WORK_INSERT = 32776;
inline constexpr int ID_WORK_MOVE = 32777; // toolbar only, never handled: always disabled
inline constexpr int ID_WORK_DELETE = 32781;
inline constexpr int ID_WORK_MODIFY = 32782;
inline constexpr int ID_WORK_FLOW = 32788;
inline constexpr int ID_WORK_PROGRESS = 32810; // "进度检查..."
// The standard edit commands, in the work menu.
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;

// The commands the work list's own owner carries out (the command table's owner
// "Works"); the list passes these, and only these, on.
inline constexpr bool IsWorkListCommand(int id)
{
    return id == ID_WORK_NEW || id == ID_WORK_INSERT || id == ID_WORK_DELETE ||
           id == ID_WORK_MODIFY || id == ID_WORK_FLOW || id == ID_EDIT_COPY || id == ID_EDIT_CUT ||
           id == ID_EDIT_PASTE;
}

// Display ("显示(&V)")
inline constexpr int ID_VIEW_DOUBLE_CODE = 32784;
inline constexpr int ID_VIEW_GANTT = 32785;
inline constexpr int ID_VIEW_SINGLE_CODE = 32789;
inline constexpr int ID_VIEW_ZOOM_IN = 32798;
inline constexpr int ID_VIEW_ZOOM_OUT = 32799;
inline constexpr int ID_DISPLAY_SETTINGS = 32791;
inline constexpr int ID_VIEW_FIT_WIDTH = 32830;
inline constexpr int ID_VIEW_FIT_PAGE = 32831;
inline constexpr int ID_VIEW_ALL_PREDECESSORS = 32832;

// System ("系统(&S)")
inline constexpr int ID_RESOURCE_TYPES = 32790;
inline constexpr int ID_REST_DAYS = 32792;

// View bars ("查看(&C)")
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Help ("帮助(&H)")
inline constexpr int ID_HELP_CONTENTS = 32794;

// Control ids of the dock rows a bar can sit in.
inline constexpr int AFX_IDW_DOCKBAR_TOP = 59419;
inline constexpr int AFX_IDW_DOCKBAR_LEFT = 59420;
inline constexpr int AFX_IDW_DOCKBAR_RIGHT = 59421;
inline constexpr int AFX_IDW_DOCKBAR_BOTTOM = 59422;
inline constexpr int AFX_IDW_DOCKBAR_FLOAT = 59423;

} // namespace korimo::cmd
