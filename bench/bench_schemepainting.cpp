// Painting the telescope's drawing in its window, as a repaint of the whole window does, onto an
// image: the drawing of the opening inputs and of an eyepiece as wide as the objective, at the stored
// scale and at that of a screen of 144 pixels per inch. The drawing is composed once, outside the
// loop: composing it is the core's benchmark.
#include "ClassicLook.h"
#include "BuildSettings.h"
#include "ExtendedArithmetic.h"
#include "MemoryForm.h"
#include "RunRecord.h"
#include "SchemeWindow.h"
#include "TelescopeDrawing.h"
#include "Unit1.h"
#include "WindowStartup.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

calc::TelescopeDrawing DrawingOf(const char *eyepieceDiameter)
{
    testsupport::MemoryForm form;
    form.SetFieldText(calc::Field::edDK, eyepieceDiameter);
    return calc::ComposeTelescopeDrawing(calc::RecordRun(form));
}

void BM_PaintSchemeWindow(benchmark::State &state, const char *eyepieceDiameter, int pixelsPerInch)
{
    const std::unique_ptr<TForm1> form = ui::CreateMainWindow(pixelsPerInch);
    auto *window = new SchemeWindow(*form);
    window->ShowDrawing(DrawingOf(eyepieceDiameter));
    QImage image(window->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pixels"] = image.width() * image.height();
}
BENCHMARK_CAPTURE(BM_PaintSchemeWindow, opening_inputs_96ppi, "3", 96)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintSchemeWindow, opening_inputs_144ppi, "3", 144)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintSchemeWindow, wide_eyepiece_96ppi, "7", 96)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    calc::InitArithmeticMode();
    ui::PrepareDisplay();
    // A window system is not needed to paint onto an image; the window's font and colours are.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    ui::ApplyClassicLook();
    ui::EnsureWindowFont(QString::fromUtf8(ui::kWindowFontFile));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
