#pragma once
// The application's resources as tables of constant data: menus, accelerators, the toolbar,
// dialog templates and strings. The application hands them to the framework at start-up.

#include "platform/framework/resource_types.h"

#include <span>

namespace res {

std::span<const MenuResource> menuTable();
std::span<const AcceleratorTable> acceleratorTable();
std::span<const ToolBarResource> toolBarTable();
std::span<const DialogTemplate> dialogTable();
std::span<const StringResource> stringTable();

}  // namespace res
