// SPDX-License-Identifier: LGPL-3.0-or-later
// The family's global log: a level that says how much is written and a target that says where.
#ifndef ZARN_LOG_H
#define ZARN_LOG_H

#include <ZARN/zarn_export.h>

#include <fstream>
#include <iostream>
#include <string>

namespace ZARN {

/*!
  The family's global log: a level that says how much is written and a target that says where.

  Static members only. Writers test is_output() with the level of their message and, when it answers
  true, write to stream() and flush it. Nothing is read from the environment: a program chooses the
  level and target through set_level(), set_target() and set_file().
*/
class ZARN_EXPORT Log
{
public:
    /// How much is written: a message of level l is written while the present level is at least l.
    enum Level {
        NONE = 0, ///< Nothing; the default.
        SOME = 2, ///< The main events, such as the kinetic control core's button presses.
        LOTS = 3  ///< Everything.
    };
    /// Where messages go.
    enum Target {
        COUT = 0,   ///< Standard output; the default.
        FILE = 1,   ///< The file named by set_file().
        DEVNULL = 2 ///< Nowhere.
    };

    /// The log's whole configuration, one object for the program (state_).
    struct State
    {
        Target target_ = COUT; ///< The target; change it with set_target(), which opens or closes the file.
        Level level_ = NONE;   ///< The level.
        /// Written to when the target is not COUT; closed (so writes go nowhere) unless a file is set.
        std::ofstream fstream_;
        std::string file_name_; ///< The name given to set_file() last; empty when none is set.
        /// Set by set_file(): the next opening of the file truncates it, later ones (FILE again after
        /// DEVNULL) append.
        bool truncate_next_open_ = false;
    };

    /// Whether a message of level \a l is to be written at the present level.
    static bool is_output(Level l) { return state_.level_ >= l; }
    /// Where a message of level \a l goes: standard output for COUT, otherwise the log file.
    static std::ostream& stream(Level)
    {
        if (state_.target_ == COUT)
            return std::cout;
        return state_.fstream_;
    }

    /// The present level.
    static Level level() { return state_.level_; }
    /// Sets the level; it takes effect with the next is_output().
    static void set_level(Level l) { state_.level_ = l; }
    /// The present target.
    static Target target() { return state_.target_; }
    /// FILE writes to the file given to set_file() (nowhere before that); DEVNULL writes nowhere.
    static void set_target(Target t);
    /// Opens \a name as the log file, truncating it; "" closes it. Under DEVNULL the name is only remembered
    /// and the file is truncated when FILE first opens it.
    static void set_file(const std::string& name);

    /// The configuration itself, for code that reads it directly; change it through the setters.
    static State state_;
};

} // namespace ZARN

#endif
