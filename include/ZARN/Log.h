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
  Static members only. Writers test is_output() with the level of their message and, when it answers
  true, write to stream() and flush it. Nothing is read from the environment: a program chooses the
  level and target through set_level(), set_target() and set_file().
*/
class ZARN_EXPORT Log
{
public:
    enum Level { NONE = 0, SOME = 2, LOTS = 3 };
    enum Target { COUT = 0, FILE = 1, DEVNULL = 2 };

    struct State
    {
        Target target_ = COUT;
        Level level_ = NONE;
        /// Written to when the target is not COUT; closed (so writes go nowhere) unless a file is set.
        std::ofstream fstream_;
        std::string file_name_;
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

    static Level level() { return state_.level_; }
    static void set_level(Level l) { state_.level_ = l; }
    static Target target() { return state_.target_; }
    /// FILE writes to the file given to set_file() (nowhere before that); DEVNULL writes nowhere.
    static void set_target(Target t);
    /// Opens \a name as the log file, truncating it; "" closes it. Under DEVNULL the name is only remembered
    /// and the file is truncated when FILE first opens it.
    static void set_file(const std::string& name);

    static State state_;
};

} // namespace ZARN

#endif
