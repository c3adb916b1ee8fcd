#pragma once
// The runtime's registry of loaded modules and their language resources. A module library
// registers itself when it is loaded, with the language resource found beside it (or none), and
// unregisters when it is unloaded; its texts are then looked up through LoadResString, which
// gives the translation of the user's language where the resource has one and the module's own
// text otherwise.

#include <memory>
#include <string>

#include "platform/rtl/LanguageResource.h"

#pragma GCC visibility push(default)

// Registration. A second registration under the same name replaces the first.
void RegisterModule(const std::string& name, const std::string& libraryFileName,
                    std::shared_ptr<const TLanguageResource> resource);
// Forgets the module and releases its resource; nothing when it is not registered.
void UnregisterModule(const std::string& name);
bool IsModuleRegistered(const std::string& name);
std::string ModuleFileName(const std::string& name);  // "" when not registered
// The module's language resource, or null (none found, or not registered).
std::shared_ptr<const TLanguageResource> ModuleResource(const std::string& name);

// One of a module's texts in the user's language: the translation from the module's resource,
// or text unchanged.
std::string LoadResString(const std::string& moduleName, const std::string& text);

#pragma GCC visibility pop
