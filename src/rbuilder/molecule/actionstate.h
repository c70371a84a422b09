#ifndef VELORIX_RBUILDER_MOLECULE_ACTIONSTATE_H
#define VELORIX_RBUILDER_MOLECULE_ACTIONSTATE_H

#include <QObject>

// One step of a builder action: the mode it belongs to, its own number, the
// mode name announced when it is entered and the prompt for the next step.
struct CActionState
{
    int mode;
    int state;
    const char* modeName;
    const char* prompt;
};

// The fixed table of builder action states, 0 to 60, in state order.
constexpr int ActionStateCount = 61;
const CActionState& ActionStateAt(int state);
// The first state of a mode, or 0 when the mode has none.
int FirstStateOfMode(int mode);

// The shared "default_action_signal": activated when the application's
// default builder action changes; every molecule follows it. Made by the
// first molecule, a child of the application object.
class CDefaultActionSignal : public QObject
{
    Q_OBJECT

public:
    // The shared object, made on first call when make is set; else null
    // while it does not exist.
    static CDefaultActionSignal* Instance(bool make);
    void Activate() { emit activated(); }

signals:
    void activated();

private:
    CDefaultActionSignal();
};

#endif
