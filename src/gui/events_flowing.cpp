#include "gui/events_flowing.h"

#include <QEventLoop>
#include <system_error>
#include <thread>

#include "gui/qt_prompts.h"

namespace kestrova {

void RunWhileEventsFlow(const std::function<void()>& work) {
    QEventLoop loop;
    std::thread worker;
    try {
        worker = std::thread([&work, &loop] {
            work();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        work();
        return;
    }
    const QtPrompts::Pause meanwhile;
    loop.exec();
    worker.join();
}

}  // namespace kestrova
