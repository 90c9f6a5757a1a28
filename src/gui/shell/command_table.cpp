/*
 * Holds the commands, the menu bar and the toolbar as fixed tables, and hands them out as
 * read-only spans. Menus and toolbar name commands by id alone; FindCommand leads from such an id
 * to the row with its texts, flags and owner. The command and menu tables are built on first use
 * and then kept unchanged, so spans and row pointers stay valid until the statics are destroyed at
 * exit. PlainMenuText derives a bare label from a menu text and touches no table.
 */
#include "gui/shell/command_table.h"

#include "gui/common/command_ids.h"

#include <algorithm>

namespace korimo {

using namespace cmd;

namespace {

// Reads up to the terminating zero and copies the characters into a new QString, so it runs when a
// table is built, not at compile time.
QString t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

using O = CCommandOwner;

// Rows are positional: their values follow the field order of CCommandSpec, and the two bools are
// the icon flag, then the checkable flag. Swapping them still compiles. The key after the tab is
// only text; the key itself is the next field, so a change of shortcut needs both. They may
// differ: ID_WORK_MODIFY shows "Enter" but lists "Return; Enter", the main and the keypad key.
// Each id should have one row, since FindCommand stops at the first match.
std::vector<CCommandSpec> buildCommands()
{
    // id, menu text, shortcut, status prompt, tooltip, icon, checkable, owner
    return {
        {ID_FILE_NEW, t(u"新建(&N)\tCtrl+N"), t(u"Ctrl+N"), t(u"建立新文档"), t(u"新建"), true,
         false, O::Application},
        {ID_FILE_OPEN, t(u"打开(&O)...\tCtrl+O"), t(u"Ctrl+O"), t(u"打开一个现有文档"), t(u"打开"),
         true, false, O::Application},
        {ID_FILE_SAVE, t(u"保存(&S)\tCtrl+S"), t(u"Ctrl+S"), t(u"保存活动文档"), t(u"保存"), true,
         false, O::Document},
        {ID_FILE_SAVE_AS,
         t(u"另存为(&A)..."),
         {},
         t(u"将活动文档以一个新文件名保存"),
         {},
         false,
         false,
         O::Document},
        {ID_PROJECT_PROPERTIES, t(u"工程属性"), {}, {}, {}, false, false, O::View},
        {ID_SAVE_PICTURE, t(u"保存为图片"), {}, {}, {}, false, false, O::View},
        {ID_FILE_IMPORT,
         t(u"导入..."),
         {},
         t(u"从 MS Project XML 或 CSV 文件导入网络图"),
         {},
         false,
         false,
         O::Application},
        {ID_FILE_EXPORT,
         t(u"导出..."),
         {},
         t(u"将网络图导出为 MS Project XML 或 CSV 文件"),
         {},
         false,
         false,
         O::Application},
        {ID_FILE_PRINT, t(u"打印(&P)...\tCtrl+P"), t(u"Ctrl+P"), t(u"打印活动文档"), t(u"打印"),
         true, false, O::View},
        {ID_FILE_PRINT_PREVIEW,
         t(u"打印预览(&V)"),
         {},
         t(u"显示整页"),
         t(u"打印预览"),
         true,
         false,
         O::View},
        {ID_FILE_PRINT_SETUP,
         t(u"打印设置(&R)..."),
         {},
         t(u"改变打印机及打印选项"),
         {},
         false,
         false,
         O::View},
        {ID_FILE_PAGE_SETUP,
         t(u"页面设置(&U)..."),
         {},
         t(u"单页或多页打印网络图"),
         {},
         false,
         false,
         O::View},
        {ID_FILE_MRU_FILE1, t(u"最近文件"), {}, t(u"打开该文档"), {}, false, false, O::Application},
        {ID_APP_EXIT,
         t(u"退出(&X)"),
         {},
         t(u"退出应用程序；提示保存文档"),
         t(u"退出"),
         true,
         false,
         O::Application},
        {ID_WORK_NEW,
         t(u"新增工作(&U)"),
         {},
         t(u"增加一个工作"),
         t(u"增加工作"),
         true,
         false,
         O::Works},
        {ID_WORK_INSERT, t(u"插入工作(&T)\tIns"), t(u"Ins"), t(u"在当前选择的工作前插入一个工作"),
         t(u"插入工作"), true, false, O::Works},
        {ID_WORK_DELETE, t(u"删除工作(&C)\tDel"), t(u"Del"), t(u"删除当前选择的工作"),
         t(u"删除工作"), true, false, O::Works},
        {ID_WORK_MODIFY, t(u"修改工作(&P)\tEnter"), t(u"Return; Enter"), t(u"修改当前工作属性"),
         t(u"修改工作"), true, false, O::Works},
        {ID_WORK_FLOW,
         t(u"生成流水工作 "),
         {},
         t(u"生成流水工作"),
         t(u"生成流水"),
         true,
         false,
         O::Works},
        {ID_EDIT_UNDO, t(u"撤销\tCtrl+Z"), t(u"Ctrl+Z"), t(u"撤销上一步修改"), t(u"撤销"), true,
         false, O::Document},
        {ID_EDIT_REDO, t(u"重做\tCtrl+Y"), t(u"Ctrl+Y; Ctrl+Shift+Z"), t(u"重做撤销的修改"),
         t(u"重做"), true, false, O::Document},
        {ID_EDIT_COPY, t(u"复制\tCtrl+C"), t(u"Ctrl+C"), t(u"复制选择的工作"), t(u"复制"), false,
         false, O::Works},
        {ID_EDIT_CUT, t(u"剪切\tCtrl+X"), t(u"Ctrl+X"), t(u"剪切选择的工作"), t(u"剪切"), false,
         false, O::Works},
        {ID_EDIT_PASTE, t(u"粘贴\tCtrl+V"), t(u"Ctrl+V"), t(u"在当前工作前粘贴工作"), t(u"粘贴"),
         false, false, O::Works},
        {ID_WORK_MOVE, {}, {}, {}, {}, true, false, O::Nobody},
        {ID_WORK_ANALYSE, t(u"分析工作\tF5"), t(u"F5"), t(u"分析所有的工作,以显示网络图"),
         t(u"分析工作"), true, false, O::Document},
        {ID_WORK_PROGRESS,
         t(u"进度检查..."),
         {},
         t(u"在检查日期记录实际进度,画出实际进度前锋线"),
         {},
         false,
         false,
         O::Document},
        {ID_VIEW_DOUBLE_CODE,
         t(u"双代号网络图"),
         {},
         t(u"显示双代号图"),
         t(u"双代号图"),
         true,
         false,
         O::View},
        {ID_VIEW_SINGLE_CODE, t(u"单代号图"), {}, {}, {}, true, false, O::View},
        {ID_VIEW_GANTT, t(u"横道图"), {}, t(u"显示横道图"), t(u"横道图"), true, false, O::View},
        {ID_VIEW_ZOOM_IN, t(u"放大"), {}, {}, {}, true, false, O::View},
        {ID_VIEW_ZOOM_OUT, t(u"缩小"), {}, {}, {}, true, false, O::View},
        {ID_VIEW_FIT_WIDTH,
         t(u"适合页宽"),
         {},
         t(u"使页面宽度适合窗口"),
         {},
         false,
         false,
         O::View},
        {ID_VIEW_FIT_PAGE, t(u"适合页面"), {}, t(u"使整个页面适合窗口"), {}, false, false, O::View},
        {ID_VIEW_ALL_PREDECESSORS,
         t(u"显示全部紧前关系"),
         {},
         t(u"单代号图中连接全部紧前工作"),
         {},
         false,
         true,
         O::View},
        {ID_DISPLAY_SETTINGS, t(u"显示设置"), {}, t(u"修改显示属性"), {}, false, false, O::View},
        {ID_RESOURCE_TYPES,
         t(u"资源类型管理"),
         {},
         t(u"资源类型定义和管理"),
         {},
         false,
         false,
         O::Document},
        {ID_REST_DAYS, t(u"休息日设定"), {}, t(u"定义休息日"), {}, false, false, O::View},
        {ID_VIEW_TOOLBAR, t(u"工具栏(&T)"), {}, t(u"显示或隐藏工具栏"), {}, false, true, O::Frame},
        {ID_VIEW_STATUS_BAR,
         t(u"状态栏(&S)"),
         {},
         t(u"显示或隐藏状态栏"),
         {},
         false,
         true,
         O::Frame},
        {ID_VIEW_WORKLIST, t(u"工作列表(&W)"), {}, {}, {}, false, true, O::Frame},
        {ID_HELP_CONTENTS, t(u"帮助内容"), {}, {}, {}, false, false, O::Application},
        {ID_APP_ABOUT, t(u"关于 Korimo(&A)..."), {}, {}, t(u"关于"), true, false, O::Application},
    };
}

// Items carry no text of their own, so an id listed here needs a row in buildCommands. The letters
// after "&" in the titles are F, E, V, S, C and H; a new menu needs another letter, or its Alt key
// becomes ambiguous.
std::vector<CMenuSpec> buildMenus()
{
    return {
        {t(u"网络图(&F)"),
         {ID_FILE_NEW,
          ID_FILE_OPEN,
          ID_FILE_SAVE,
          ID_FILE_SAVE_AS,
          0,
          ID_PROJECT_PROPERTIES,
          0,
          ID_FILE_IMPORT,
          ID_FILE_EXPORT,
          0,
          ID_SAVE_PICTURE,
          0,
          ID_FILE_PRINT,
          ID_FILE_PRINT_PREVIEW,
          ID_FILE_PRINT_SETUP,
          ID_FILE_PAGE_SETUP,
          0,
          ID_FILE_MRU_FILE1,
          0,
          ID_APP_EXIT}},
        {t(u"工作(&E)"),
         {ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_WORK_NEW, ID_WORK_INSERT, ID_WORK_DELETE,
          ID_WORK_MODIFY, 0, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, 0, ID_WORK_FLOW, 0,
          ID_WORK_ANALYSE, 0, ID_WORK_PROGRESS}},
        {t(u"显示(&V)"),
         {ID_VIEW_DOUBLE_CODE, ID_VIEW_SINGLE_CODE, ID_VIEW_GANTT, 0, ID_VIEW_ZOOM_IN,
          ID_VIEW_ZOOM_OUT, ID_VIEW_FIT_WIDTH, ID_VIEW_FIT_PAGE, 0, ID_DISPLAY_SETTINGS,
          ID_VIEW_ALL_PREDECESSORS}},
        {t(u"系统(&S)"), {ID_RESOURCE_TYPES, ID_REST_DAYS}},
        {t(u"查看(&C)"), {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_WORKLIST}},
        {t(u"帮助(&H)"), {ID_HELP_CONTENTS, ID_APP_ABOUT}},
    };
}

// Only a 0 separates groups; the line breaks mean nothing. ID_VIEW_GANTT, for example, runs
// straight on into ID_FILE_PRINT_PREVIEW. ID_WORK_MOVE stands here and in no menu, as its row has
// no menu text.
constexpr int kToolBar[] = {
    ID_FILE_NEW,           ID_FILE_OPEN,        ID_FILE_SAVE,
    ID_EDIT_UNDO,          ID_EDIT_REDO,        0,
    ID_VIEW_ZOOM_IN,       ID_VIEW_ZOOM_OUT,    0,
    ID_WORK_NEW,           ID_WORK_INSERT,      ID_WORK_DELETE,
    ID_WORK_MODIFY,        ID_WORK_FLOW,        0,
    ID_WORK_MOVE,          ID_WORK_ANALYSE,     0,
    ID_VIEW_DOUBLE_CODE,   ID_VIEW_SINGLE_CODE, ID_VIEW_GANTT,
    ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT,       0,
    ID_APP_ABOUT,          ID_APP_EXIT,
};

} // namespace

std::span<const CCommandSpec> CommandSpecs()
{
    // Built during the first call, and only once even if threads race for it. Being const, the
    // vector never reallocates, which would leave the spans and FindCommand's pointers dangling.
    static const std::vector<CCommandSpec> commands = buildCommands();
    return commands;
}

const CCommandSpec *FindCommand(int id)
{
    // This copies a pointer and a length, not the rows.
    const auto commands = CommandSpecs();
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [id](const CCommandSpec &entry) { return entry.id == id; });
    // The address is that of the row in the static vector, so it outlives the local span.
    return it == commands.end() ? nullptr : &*it;
}

std::span<const CMenuSpec> MenuBarSpec()
{
    // Kept static for the same reason as the commands: a span owns nothing, and a local vector
    // would be gone on return.
    static const std::vector<CMenuSpec> menus = buildMenus();
    return menus;
}

std::span<const int> ToolBarSpec()
{
    // The array converts to a span that takes its length from the type, so adding a button needs
    // no count.
    return kToolBar;
}

// The steps turn "打印(&P)...\tCtrl+P" into "打印(&P)...", then "打印...", then "打印". An empty text
// stays empty.
QString PlainMenuText(const QString &menuText)
{
    // The tab part must go first, or the text would end in the key name and the test for "..."
    // would fail. Without a tab the whole text is kept.
    QString text = menuText.section(QLatin1Char('\t'), 0, 0);
    const qsizetype mnemonic = text.indexOf(QLatin1String("(&"));
    // Removes the brackets only around a single letter: in "打印(&P)" the "(&" is at 2 and the ")"
    // at 5, so four characters go. Longer brackets stay and lose just the "&".
    if (mnemonic >= 0 && text.indexOf(QLatin1Char(')'), mnemonic) == mnemonic + 3)
        text.remove(mnemonic, 4);
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    // Drops outer blanks too, such as the one that ends the menu text of ID_WORK_FLOW.
    return text.trimmed();
}

} // namespace korimo
