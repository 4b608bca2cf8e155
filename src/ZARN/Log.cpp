// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Log.h>

namespace ZARN {

Log::State Log::state_;

namespace {

// Opens the remembered file, if any: truncated the first time after set_file(), appended to afterwards.
void open_log_file(Log::State& s)
{
    if (s.file_name_.empty())
        return;
    s.fstream_.open(s.file_name_, std::ios::out | (s.truncate_next_open_ ? std::ios::trunc : std::ios::app));
    s.truncate_next_open_ = false;
}

} // namespace

void Log::set_target(Target t)
{
    state_.target_ = t;
    if (t == DEVNULL)
        state_.fstream_.close(); // a closed stream swallows what is written to it
    else if (t == FILE && !state_.fstream_.is_open())
        open_log_file(state_);
}

void Log::set_file(const std::string& name)
{
    state_.file_name_ = name;
    state_.truncate_next_open_ = true;
    state_.fstream_.close();
    if (state_.target_ != DEVNULL)
        open_log_file(state_);
}

} // namespace ZARN
