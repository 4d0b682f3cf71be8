/*
 * Demangles a type's runtime name, falling back to the raw name on failure.
 */
#include "data/SceneInstance.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string fullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it, not delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}
