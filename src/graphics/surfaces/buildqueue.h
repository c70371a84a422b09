#ifndef VELORIX_GRAPHICS_SURFACES_BUILDQUEUE_H
#define VELORIX_GRAPHICS_SURFACES_BUILDQUEUE_H

#include "utils/core/trace.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

// Shows a build's progress in its view's message line, once per new text:
// the poll asks every tick.
template <class Display>
void ShowBuildProgress(Display* display, QString& lastShown, const QString& text)
{
    if (display && text != lastShown) {
        lastShown = text;
        display->ShowMessage(text, 0);
    }
}

// Clears a build's worker mark as the worker leaves its build, on every path
// and after the record's mutex is released (declare it before the locker).
class BuildWorkerExit
{
public:
    explicit BuildWorkerExit(std::atomic<bool>& inside) : m_Inside(inside) {}
    ~BuildWorkerExit() { m_Inside.store(false); }
    BuildWorkerExit(const BuildWorkerExit&) = delete;
    BuildWorkerExit& operator=(const BuildWorkerExit&) = delete;

private:
    std::atomic<bool>& m_Inside;
};

// The worker has left a finished or cancelled build when its mark is clear
// and the record's mutex is free; only then may the poll free the record.
inline bool BuildWorkerHasLeft(bool workerInside, QMutex& mutex)
{
    if (workerInside || !mutex.tryLock())
        return false;
    mutex.unlock();
    return true;
}

// The worker thread of one surface or contour build. Holds the object it
// builds; the object outlives the thread because its destructor withdraws it
// from the queue, which stops and deletes its thread first.
template <class Object>
class BuildThread : public QThread
{
public:
    BuildThread(Object* object, const char* className) : m_Object(object), m_ClassName(className) {}
    ~BuildThread() override
    {
        if (isRunning())
            qCDebug(VelorixTrace, "%s::dtor() thread still running.", m_ClassName);
    }
    BuildThread(const BuildThread&) = delete;
    BuildThread& operator=(const BuildThread&) = delete;

    Object* Target() const { return m_Object; }

    // Cancels the build and waits for the worker. The builds end at their
    // next cancel test; a thread is never killed, since a killed worker could
    // leave a lock held or a mesh half changed.
    void Stop()
    {
        if (m_Object)
            m_Object->SetBuildState(0);
        if (isRunning() && !wait(5000)) {
            qCDebug(VelorixTrace, "%s::Stop() the build did not end within 5000 ms; waiting on", m_ClassName);
            wait();
        }
    }

protected:
    void run() override
    {
        if (m_Object)
            m_Object->RunBuild();
    }

private:
    Object* m_Object;
    const char* m_ClassName;
};

// The queue behind the surface and contour build managers: objects wait in
// arrival order and at most two build at once, each on a thread of its own.
// Runs on the GUI thread only, inside the manager that owns it.
template <class Object, class Thread>
class BuildQueue
{
public:
    BuildQueue(QObject* manager, const char* managerName) : m_Manager(manager), m_ManagerName(managerName) {}
    ~BuildQueue() { StopAll(); }
    BuildQueue(const BuildQueue&) = delete;
    BuildQueue& operator=(const BuildQueue&) = delete;

    // An object waits once: one cancelled while queued keeps its stale entry
    // until popped, and a second entry could start two workers on it.
    void Append(Object* object)
    {
        m_Pending.erase(std::remove(m_Pending.begin(), m_Pending.end(), object), m_Pending.end());
        m_Pending.push_back(object);
    }

    // Retires finished threads, then starts queued objects that still wait
    // (state 2) while threads are free; objects in any other state leave the
    // queue without a thread (their own poll reports them).
    void Update()
    {
        for (std::unique_ptr<Thread>& thread : m_Running) {
            if (thread->isFinished()) {
                qCDebug(VelorixTrace, "%s (%lx) finished", m_ManagerName, Address(thread->Target()));
                thread.reset();
            }
        }
        m_Running.erase(std::remove(m_Running.begin(), m_Running.end(), nullptr), m_Running.end());
        int free = m_Limit - int(m_Running.size());
        while (free > 0 && !m_Pending.empty()) {
            Object* object = m_Pending.front();
            m_Pending.erase(m_Pending.begin());
            if (object->BuildState() != 2)
                continue;
            qCDebug(VelorixTrace, "%s (%lx) starting", m_ManagerName, Address(object));
            m_Running.push_back(std::make_unique<Thread>(object));
            // A worker that ends only after its object's Done ran the queue
            // wakes it once more, so a waiting build never stalls.
            QObject::connect(m_Running.back().get(), &QThread::finished, m_Manager, [this] { UpdateIfDone(); },
                             Qt::QueuedConnection);
            object->MarkWorkerAssigned();
            m_Running.back()->start();
            --free;
        }
        qCDebug(VelorixTrace, "%s::update()  %d running   %d pending", m_ManagerName, int(m_Running.size()),
               int(m_Pending.size()));
    }

    // Update, when some finished thread's object has been finished by its
    // poll (no build record left): the queue then runs as after a Done.
    void UpdateIfDone()
    {
        if (std::any_of(m_Running.begin(), m_Running.end(), [](const std::unique_ptr<Thread>& t) {
                return t->isFinished() && !t->Target()->HasBuildRecord();
            }))
            Update();
    }

    // Withdraws the object from the queue and stops and deletes its thread.
    void Remove(Object* object)
    {
        m_Pending.erase(std::remove(m_Pending.begin(), m_Pending.end(), object), m_Pending.end());
        for (std::unique_ptr<Thread>& thread : m_Running) {
            if (thread->Target() != object)
                continue;
            if (thread->isRunning())
                thread->Stop();
            qCDebug(VelorixTrace, "%s (%lx) removed", m_ManagerName, Address(object));
            thread.reset();
        }
        m_Running.erase(std::remove(m_Running.begin(), m_Running.end(), nullptr), m_Running.end());
        Update();
    }

    // At exit: every running build is stopped; queued objects are left alone.
    void StopAll()
    {
        for (std::unique_ptr<Thread>& thread : m_Running) {
            if (thread->isRunning())
                thread->Stop();
        }
        m_Running.clear();
        m_Pending.clear();
    }

    int RunningCount() const { return int(m_Running.size()); }
    int PendingCount() const { return int(m_Pending.size()); }
    bool Holds(const Object* object) const
    {
        return std::find(m_Pending.begin(), m_Pending.end(), object) != m_Pending.end()
               || std::any_of(m_Running.begin(), m_Running.end(),
                              [object](const std::unique_ptr<Thread>& t) { return t->Target() == object; });
    }

private:
    static unsigned long Address(const void* object) { return static_cast<unsigned long>(quintptr(object)); }

    QObject* m_Manager;
    const char* m_ManagerName;
    std::vector<Object*> m_Pending;
    std::vector<std::unique_ptr<Thread>> m_Running;
    int m_Limit = 2;
};

#endif
