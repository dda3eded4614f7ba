#ifndef TAVO_LIB_RUNNESTING_H
#define TAVO_LIB_RUNNESTING_H

// The part of a run's state object that makes it the running one: the
// object of class T made last that still exists. One made later (a test's
// second run) nests on the earlier, and destroying one takes it out of the
// chain wherever it stands, so runs nest and never overlap. T derives from
// RunNesting<T>; a T whose fallback is not a plain T of its own hides
// ofRun() with its own.
template <class T>
class RunNesting {
public:
    RunNesting(const RunNesting&) = delete;
    RunNesting& operator=(const RunNesting&) = delete;

    // The running object; without one (a tool or a test that starts no
    // run), a T made on first use that lasts to the end of the process.
    static T& ofRun() {
        T* s = current();
        return s != nullptr ? *s : ofProcess();
    }

protected:
    RunNesting() : outer(running) { running = this; }
    ~RunNesting() {
        for (RunNesting** p = &running; *p; p = &(*p)->outer)
            if (*p == this) {
                *p = outer;
                break;
            }
    }

    // The running object; null when none exists.
    static T* current() { return static_cast<T*>(running); }

private:
    static T& ofProcess() {
        static T* const process = new T();
        return *process;
    }

    RunNesting* outer; // the object that was running before this one
    static inline RunNesting* running = nullptr;
};

#endif
