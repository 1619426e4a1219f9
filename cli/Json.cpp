#include "cli/Json.h"

#include <iostream>

namespace ctl {

void PrintJson(const Json& value) {
    std::cout << value.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

} // namespace ctl
