#pragma once

namespace runtime {

// What is written to standard error, by the program or by libraries under it,
// kept from hold() until release(), then passed on or dropped.
class HeldStandardError final
{
public:
    HeldStandardError() = default;
    ~HeldStandardError() { release(true); }
    HeldStandardError(const HeldStandardError &) = delete;
    HeldStandardError &operator=(const HeldStandardError &) = delete;

    void hold();
    // Puts standard error back and, with passOn, writes out what was kept.
    // Nothing to do unless held.
    void release(bool passOn);

private:
    int m_standardError = -1; // the real one, while it is held back
    int m_kept = -1;
};

} // namespace runtime
