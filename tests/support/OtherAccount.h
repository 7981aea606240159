#pragma once
// Accounts for tests of what an ordinary user may do with files: root passes
// every permission check, so a test that shows what a user meets runs that
// part as one. AsUser makes the whole process (every thread: the C library
// hands the change to each) the user kUserId, real and effective, with its
// group and no supplementary groups until the scope ends; the files of "another account"
// belong to kOtherId, which is nobody's and which the user is not. Needs
// root; where the process is not root, or the change is refused,
// SkipReason() says why and the test skips.

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace otheraccount {

constexpr uid_t kUserId = 65534; // nobody
constexpr gid_t kUserGroup = 65534;
constexpr uid_t kOtherId = 64999; // an account of its own, no one's
constexpr gid_t kOtherGroup = 64999;

// Gives path to an account, with a mode; false when the system refused.
inline bool Own(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), mode) == 0;
}

// The owner and the permission bits of path as they are; false when it is
// not there.
inline bool OwnerAndMode(const QString &path, uid_t &uid, mode_t &mode)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    uid = st.st_uid;
    mode = st.st_mode & 07777;
    return true;
}

class AsUser {
public:
    AsUser()
    {
        if (::geteuid() != 0) {
            m_refusal = "the test runs as an ordinary user, not as root, and cannot become another one";
            return;
        }
        const int count = ::getgroups(0, nullptr);
        m_groups.resize(size_t(count > 0 ? count : 0));
        if (count > 0 && ::getgroups(count, m_groups.data()) != count)
            m_groups.clear();
        m_group = ::getegid();
        // The real ids too: access() and whoever asks it (Qt's "is this file
        // writable") go by them. The saved user id stays root's, the way back.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kUserGroup, kUserGroup, m_group) != 0 ||
            ::setresuid(kUserId, kUserId, 0) != 0) {
            m_refusal =
                std::string("the system refused to make the process another user: ") + std::strerror(errno);
            back();
            return;
        }
        m_active = true;
    }
    ~AsUser()
    {
        if (m_active)
            back();
    }
    AsUser(const AsUser &) = delete;
    AsUser &operator=(const AsUser &) = delete;

    bool Active() const { return m_active; }
    std::string SkipReason() const
    {
        return m_refusal +
               ": what another account's files do to a user is checked only where the tests run as "
               "root (as the CI does)";
    }

private:
    void back()
    {
        (void)::setresuid(-1, 0, -1); // root again, by the saved id
        (void)::setresuid(0, 0, 0);
        (void)::setresgid(m_group, m_group, m_group);
        (void)::setgroups(m_groups.size(), m_groups.data());
        m_active = false;
    }

    bool m_active = false;
    std::string m_refusal;
    gid_t m_group = 0;
    std::vector<gid_t> m_groups;
};

} // namespace otheraccount
