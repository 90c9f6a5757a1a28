#pragma once

#include <QString>

namespace korimo {

// What a command's menu item and toolbar button show.
struct CCommandState
{
    bool enabled = true;
    bool checked = false;
    QString text; // replaces the menu text before its key when not empty ("撤销 修改工作")
};

// A command owner. Commands are offered to the view, then the document, then the
// main frame, then the application; the first target that returns true handled it.
class CCommandTarget
{
public:
    virtual ~CCommandTarget() = default;

    // Returns true when this target handled the command.
    virtual bool OnCommand(int id) = 0;

    // Returns true when this target owns the command and filled in its state.
    virtual bool commandState(int id, CCommandState &state) const
    {
        (void)id;
        (void)state;
        return false;
    }
};

} // namespace korimo
