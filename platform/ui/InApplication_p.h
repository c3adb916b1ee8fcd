#pragma once
// An object that a library made in the application and holds for later (a window built ahead of
// its use, the timer that will build it). It must go while that application runs, and before the
// library's code goes, since Qt runs that code as it destroys the object:
//   - with the application, when the host destroys it: dropAll, a post routine of the application
//     that drops every holder of the library;
//   - when the library is unloaded, or at the process's exit with the application still there:
//     the holder's destructor.
// An object whose application has ended can be neither destroyed nor used: it is forgotten.
//
// dropAll is the holding library's own function; the post routine is registered once for each
// application and removed with the library.

#include <QCoreApplication>
#include <QPointer>

#include <utility>

template <class T, void (*dropAll)()>
class InApplication {
public:
    InApplication() = default;
    InApplication(const InApplication&) = delete;
    InApplication& operator=(const InApplication&) = delete;
    ~InApplication() { drop(); }

    // The object, while its application runs; else null.
    T* live() const { return m_application ? m_object : nullptr; }
    // Holds made, an object of the running application, in place of the one held.
    void set(T* made) {
        drop();
        m_object = made;
        m_application = QCoreApplication::instance();
        follow(m_application);
    }
    // The object, for the caller to own; null when its application has ended.
    T* release() {
        T* released = live();
        m_object = nullptr;
        return released;
    }
    void drop() {
        if (m_application) delete m_object;
        m_object = nullptr;
    }

private:
    struct Followed {
        QPointer<QCoreApplication> application;
        Followed() = default;
        Followed(const Followed&) = delete;
        Followed& operator=(const Followed&) = delete;
        ~Followed() {
            if (application) qRemovePostRoutine(dropAll);
        }
    };

    static void follow(QCoreApplication* application) {
        static Followed followed;
        if (followed.application == application) return;
        followed.application = application;
        qAddPostRoutine(dropAll);
    }

    T* m_object = nullptr;
    QPointer<QCoreApplication> m_application;
};
