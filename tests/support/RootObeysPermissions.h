#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread obeys file permissions even as root, so that a read-only
// file stays read-only for the test: root normally writes past them through CAP_DAC_OVERRIDE,
// which this takes out of the thread's effective set and gives back at the end. As any other
// user it changes nothing.
class RootObeysPermissions
{
public:
    RootObeysPermissions()
    {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
        lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~RootObeysPermissions()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    RootObeysPermissions(const RootObeysPermissions &) = delete;
    RootObeysPermissions &operator=(const RootObeysPermissions &) = delete;

    // False when root could not give up its override: permissions are not in force.
    bool inForce() const { return ::geteuid() != 0 || m_lowered; }

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    bool m_lowered = false;
};
