// The global help functions of the scripts: the help buttons, the help flags and moving a page of
// controls into the help window's content area or another container.
#pragma once

#include "Common/Types.h"

// Main thread only.
namespace HelpContent
{
// The help window's scrolling content, its scroll container, and the content size the pages get.
constexpr const char* kContentName = "GUIW8_CONT_CTRL";
constexpr const char* kScrollName = "GUIW8_CONT_SCROLLBAR";

// AddHelpButton, CloseAllPlayerHelp, SetHelpFlagShow, SetContHorizSize, SetContVertSize,
// AddToHelpContent and AddToCorps.
void RegisterScriptFunctions();

// Empties the container named containerName (its children are removed, not deleted), sizes it to
// the content size and moves the members of the set named setName into it. The help content
// (helpPage) also shows hidden members, repaints and takes each member's extent. Nothing when
// either object is missing.
void FillContainer(const char* setName, const char* containerName, bool helpPage);

void SetContentSize(RHXi32 width, RHXi32 height);
RHXi32 ContentWidth();
RHXi32 ContentHeight();
} // namespace HelpContent
