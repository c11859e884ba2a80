// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

namespace runtime {

// What is written to standard error, by the program or by libraries under it,
// kept from start() until stop(), then passed on or dropped.
class StandardErrorBuffer final
{
public:
    StandardErrorBuffer() = default;
    ~StandardErrorBuffer() { stop(true); }
    StandardErrorBuffer(const StandardErrorBuffer &) = delete;
    StandardErrorBuffer &operator=(const StandardErrorBuffer &) = delete;

    void start();
    // Puts standard error back and, with passOn, writes out what was kept.
    // Nothing to do unless started.
    void stop(bool passOn);

private:
    int m_standardError = -1; // the real one, while it is kept back
    int m_kept = -1;
};

} // namespace runtime
