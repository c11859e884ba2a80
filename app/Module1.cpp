// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "app/Module1.h"

#include "forms/FrmTitle.h"
#include "runtime/Forms.h"
#include "runtime/system/InstanceClaim.h"

namespace Module1 {

void Main(runtime::RandomSource &random, runtime::InstanceClaim &claim)
{
    // The title first: a second start flashes it, then ends without a word.
    runtime::show<FrmTitle>(random);
    if (claim.take() == runtime::InstanceClaim::Outcome::HeldElsewhere)
        runtime::endProgram();
}

} // namespace Module1
