#pragma once

#include "phone/phone.h"

#include <QCoroTask>

class Workspace;

// The workspace's actions on a device: the app built and started in the Simulator, or installed
// and started on the connected iPhone. Each runs as one operation of the workspace, so it never
// runs beside a turn or another action, and posts its outcome to the chat.
class DeviceActions
{
public:
    static void runInSimulator(Workspace &workspace);
    static QCoro::Task<> runInSimulatorTask(Workspace &workspace);
    static void installOnPhone(Workspace &workspace);
    static QCoro::Task<> installOnPhoneTask(Workspace &workspace, Phone::Info phone);
};
