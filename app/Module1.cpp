// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "app/Module1.h"

#include "forms/FrmTitle.h"
#include "runtime/Program.h"

namespace Module1 {

void Main()
{
    // The title first: a second start flashes it, then ends without a word.
    runtime::show<FrmTitle>();
    if (runtime::instanceClaim().take() == runtime::InstanceClaim::Outcome::HeldElsewhere)
        runtime::endProgram();
}

} // namespace Module1
