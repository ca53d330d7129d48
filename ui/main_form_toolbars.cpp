// The side toolbar (right) and the "Transformation" toolbar (top or bottom).
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "glyphs.h"
#include "hints.h"
#include "main_form.h"
#include "spin_edit.h"

namespace {

// One fixed size for every numbered button keeps the three grid columns of each group equally
// wide.
constexpr int GroupButtonWidth = 22;
constexpr int GroupButtonHeight = 20;

}  // namespace

// The button is appended at the toolbar's end, so the order of the calls is the order on screen.
// The toolbar is its parent and deletes it; the returned pointer is only for later access. A
// handler runs through RunCommand like the window's other commands.
QToolButton* TMainForm::AddSideButton(const char* name, const QString& hint, const QIcon& icon,
                                      std::function<void()> handler, bool toolTip) {
  auto* button = new QToolButton(TopToolbar1);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setIconSize(QSize(24, 24));
  button->setAutoRaise(true);
  SetHint(button, hint, toolTip);
  // An empty handler tests false, so a caller passing nullptr gets a button with no click
  // connection. Otherwise the handler moves into the lambda, which keeps it alive as long as the
  // connection, long after this call has returned.
  if (handler) connect(button, &QToolButton::clicked, this, [this, handler = std::move(handler)] { RunCommand(handler); });
  TopToolbar1->addWidget(button);
  return button;
}

void TMainForm::CreateSideToolbar() {
  TopToolbar1 = new QToolBar("Side Toolbar", this);
  TopToolbar1->setObjectName("TopToolbar1");
  TopToolbar1->setOrientation(Qt::Vertical);
  TopToolbar1->setAllowedAreas(Qt::RightToolBarArea | Qt::LeftToolBarArea);
  addToolBar(Qt::RightToolBarArea, TopToolbar1);

  LoadParameterFile = AddSideButton("LoadParameterFile", "Parameter file", GlyphIcon(Glyph::ParameterFile),
                                    [this] { LoadFromParameterFile1Click(); });
  // With nullptr as handler, AddSideButton connects nothing to this button's click.
  OpenBtn = AddSideButton("OpenBtn", "Open", GlyphIcon(Glyph::Open), nullptr);
  SaveBtn = AddSideButton("SaveBtn", "Save", GlyphIcon(Glyph::Save), [this] { SaveToFileClick(); });
  TopToolbar1->addSeparator();
  FormulaButtom = AddSideButton("FormulaButtom", "Show Formulas", GlyphIcon(Glyph::Formulas), [this] { Formulas1Click(); });
  ColorsButton = AddSideButton("ColorsButton", "Color parameters", GlyphIcon(Glyph::Colors), [this] { Colors1Click(); });
  ParamsButton = AddSideButton("ParamsButton", "Parameters", GlyphIcon(Glyph::Parameters), [this] { Parameters1Click(); });
  XYSizeButton = AddSideButton("XYSizeButton", "XY Size", GlyphIcon(Glyph::XYSize), [this] { XYSizeMenuClick(); });
  // SyncControls enables this button only while a layer is selected.
  ZoomButton1 = AddSideButton("ZoomButton1", "Zoom Rectangle Magnifier", GlyphIcon(Glyph::Zoom), [this] { Zoom1Click(); },
                              false);

  // The Julia button carries a caption instead of a picture, and shows the mode as pushed.
  JuliaButton = new QToolButton(TopToolbar1);
  JuliaButton->setObjectName("JuliaButton");
  JuliaButton->setText("J");
  JuliaButton->setCheckable(true);
  JuliaButton->setAutoRaise(true);
  JuliaButton->setMinimumSize(30, 30);
  QFont bold = JuliaButton->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 3);
  JuliaButton->setFont(bold);
  JuliaButton->setStyleSheet("QToolButton { color: blue; }");
  SetHint(JuliaButton, "Julia Mode", true);
  // Qt has already toggled a checkable button when it emits clicked, so the first step undoes
  // that. With the mode off, a click turns the button on, this line turns it off again, and
  // SyncControls pushes it only if JuliaMode has become 1. A command that changes nothing
  // therefore leaves the button showing the true mode. setChecked emits toggled, not clicked, so
  // the handler does not call itself.
  connect(JuliaButton, &QToolButton::clicked, this, [this] {
    JuliaButton->setChecked(!JuliaButton->isChecked());  // SyncControls shows the mode
    RunCommand([this] { JuliaButtonClick(); });
  });
  TopToolbar1->addWidget(JuliaButton);

  TopToolbar1->addSeparator();
  AbortButton = AddSideButton("AbortButton", "Stop Drawing", GlyphIcon(Glyph::Stop), [this] { AbortButtonClick(); });
  AbortButton->setEnabled(false);
  ResetButton = AddSideButton("ResetButton", "Reset Coordinates", GlyphIcon(Glyph::Reset), [this] { ResetButtonClick(); });
  TopToolbar1->addSeparator();
  HelpButton = AddSideButton("HelpButton", "About", GlyphIcon(Glyph::About), [this] { About1Click(); });
}

// Makes one titled box of count buttons numbered from first. Each pointer is stored at the index
// of its value, not of its position, so the array needs at least first + count elements: values 1
// to 6 need seven, and element 0 is not written. PushOnly relies on this when it looks up a button
// by the state's value. The group comes back through the reference, and hints may be shorter than
// count.
QGroupBox* TMainForm::AddButtonGroup(const QString& title, const char* namePattern, int first, int count,
                                     const QStringList& hints, QButtonGroup*& group, QToolButton** buttons,
                                     std::function<void(int)> handler) {
  auto* box = new QGroupBox(title, Transformation);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setSpacing(1);
  group = new QButtonGroup(box);
  // Pushing one button releases the others, and clicking the pushed one leaves it down. That click
  // still emits clicked, so the handler runs again with the same value.
  group->setExclusive(true);
  for (int i = 0; i < count; ++i) {
    int value = first + i;
    auto* button = new QToolButton(box);
    // The pattern must take exactly one int: "T%02dBtn" with 3 gives T03Btn.
    button->setObjectName(QString::asprintf(namePattern, value));
    button->setText(QString::number(value));
    button->setCheckable(true);
    button->setFixedSize(GroupButtonWidth, GroupButtonHeight);
    if (i < hints.size()) SetHint(button, hints[i], true);
    // The value doubles as the button's id in the group, so the group's checked id is the chosen
    // value itself.
    group->addButton(button, value);
    // The position counts from i, not from the value: in a group starting at 1, value 5 has i = 4
    // and lands in row 1, column 1.
    grid->addWidget(button, i / 3, i % 3);  // two rows of three, top row first
    buttons[value] = button;
    // The handler serves every button of the group, so it is copied here and not moved; each
    // connection keeps its own copy together with its value.
    connect(button, &QToolButton::clicked, this, [this, handler, value] { RunCommand([&] { handler(value); }); });
  }
  Transformation->addWidget(box);
  return box;
}

void TMainForm::CreateTransformationToolbar() {
  Transformation = new QToolBar("Transformation", this);
  Transformation->setObjectName("Transformation");
  Transformation->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  addToolBar(Qt::TopToolBarArea, Transformation);

  // Values 0 to 4 are the ones SyncControls compares with State.TransformMethod, so the order of
  // the hints must follow that numbering.
  AddButtonGroup("Transformations", "T%02dBtn", 0, 5, {"None", "Swirly", "Sine", "Complex Sine", "Inversion"},
                 TransformGroup, TBtn.data(), [this](int v) { TransformClick(v); });
  // Blends and channel orders count from 1. The empty hint list leaves these buttons without
  // hints.
  AddButtonGroup("Color Blends", "C%02dBtn", 1, 6, {}, BlendGroup, CBtn.data(), [this](int v) { BlendClick(v); });
  AddButtonGroup("Red Green Blue", "RGB%02dBtn", 1, 6, {}, RGBGroup, RGBBtn.data(), [this](int v) { RGBClick(v); });

  auto* details = new QGroupBox("  Details", Transformation);
  auto* detailsLayout = new QVBoxLayout(details);
  detailsLayout->setContentsMargins(4, 2, 4, 2);
  detailsLayout->setSpacing(1);
  // The iteration limit: whole numbers in steps of 2, never above what the orbit buffers hold.
  DetailsSpinEdit = new SpinEdit(2, std::numeric_limits<int>::min(), MaxIterationLimit, details);
  DetailsSpinEdit->setObjectName("DetailsSpinEdit");
  // Set before valueChanged is connected, so this first value does not arm Timer4 and cause a
  // drawing.
  DetailsSpinEdit->setValue(32);
  SetHint(DetailsSpinEdit, "Max Iterations", true);
  IntensityRxSpinEdit = new FloatSpinEdit(3, 0.01, details);
  IntensityRxSpinEdit->setObjectName("IntensityRxSpinEdit");
  SetHint(IntensityRxSpinEdit, "Color Intensity", true);
  detailsLayout->addWidget(DetailsSpinEdit);
  detailsLayout->addWidget(IntensityRxSpinEdit);
  // valueChanged also reports values set by code, not just typed ones. The handler only arms
  // Timer4; the timer's tick takes the limit and draws.
  connect(DetailsSpinEdit, &QSpinBox::valueChanged, this, [this] { RunCommand([this] { DetailsSpinEditChange(); }); });
  // The same scheme with Timer5 and a recolouring, except that a change is ignored while a drawing
  // runs or before the first has ended.
  connect(IntensityRxSpinEdit, &QDoubleSpinBox::valueChanged, this,
          [this] { RunCommand([this] { IntensityRxSpinEditChange(); }); });
  Transformation->addWidget(details);

  auto* magnification = new QGroupBox("Magnification", Transformation);
  auto* magnLayout = new QHBoxLayout(magnification);
  magnLayout->setContentsMargins(4, 2, 4, 2);
  MagnMagnification = new QSlider(Qt::Horizontal, magnification);
  MagnMagnification->setObjectName("MagnMagnification");
  MagnMagnification->setRange(0, 50);
  MagnMagnification->setValue(10);
  MagnMagnification->setFixedWidth(140);
  SetHint(MagnMagnification, "Zoom Magnifier", true);
  // A slider reports each new value while it is being dragged, so MagnChange can run many times in
  // one movement. The starting value 10 was set before this connection and does not reach it.
  connect(MagnMagnification, &QSlider::valueChanged, this, [this] { RunCommand([this] { MagnChange(); }); });
  magnLayout->addWidget(MagnMagnification);
  Transformation->addWidget(magnification);
}
