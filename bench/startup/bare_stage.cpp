// The reference program of the start-up figures: the bare Qt stage of the terminal's shape
// (bench/common/BareStage), full screen, reporting its first frame like the terminal does.
#include <QApplication>

#include "BareStage.h"
#include "StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velmora::bench::BareStage stage;
    velmora::StartupProbe::installOn(stage.view().viewport());
    stage.showOnScreen();
    return app.exec();
}
