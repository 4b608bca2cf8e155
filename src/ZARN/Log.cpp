// SPDX-License-Identifier: LGPL-3.0-or-later
#include <ZARN/Log.h>

namespace ZARN {

Log::State Log::state_;

void Log::set_target(Target t)
{
    state_.target_ = t;
    if (t == DEVNULL)
        state_.fstream_.close(); // a closed stream swallows what is written to it
    else if (t == FILE && !state_.fstream_.is_open() && !state_.file_name_.empty())
        state_.fstream_.open(state_.file_name_, std::ios::out | std::ios::app);
}

void Log::set_file(const std::string& name)
{
    state_.file_name_ = name;
    state_.fstream_.close();
    if (!name.empty() && state_.target_ != DEVNULL)
        state_.fstream_.open(name, std::ios::out | std::ios::trunc);
}

} // namespace ZARN
