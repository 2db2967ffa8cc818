#pragma once

#include <QString>

#include <fcntl.h>
#include <unistd.h>

// A descriptor this process holds without close-on-exec, as a library might open one; a child
// that inherits it shows it in its descriptor list.
class InheritableDescriptor
{
public:
    InheritableDescriptor()
        : m_fd(::open("/dev/null", O_RDONLY))
    {
    }
    ~InheritableDescriptor() { ::close(m_fd); }
    InheritableDescriptor(const InheritableDescriptor &) = delete;
    InheritableDescriptor &operator=(const InheritableDescriptor &) = delete;

    int number() const { return m_fd; }

private:
    int m_fd;
};

// A shell command that writes the descriptors its shell holds, one number a line, to `path`
// (through a temporary name, so the file appears only when complete). The subshell takes the
// redirection, so the shell itself opens nothing for it.
inline QString listDescriptorsInto(const QString &path)
{
    return QStringLiteral("(ls /proc/$$/fd) > '%1.part' && mv '%1.part' '%1'").arg(path);
}
