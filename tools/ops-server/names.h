#pragma once
// The checks every name taken from a request passes before it picks a document, a counter row or
// a file: nothing from outside ever reaches a path or a query unchecked.

#include <string_view>

namespace ops {

// An application identifier: two or more '.'-separated segments of letters, digits and '_', each
// starting with a letter ("com.quorvex.highwaythrottle"), at most 128 characters.
bool IsApplicationIdentifier(std::string_view text);

// The base name of a served picture or page: 1 to 64 lower-case letters, digits, '_' or '-'.
bool IsResourceName(std::string_view text);

}  // namespace ops
