// The main window: it owns the drawing state (the formula record and the drawing-control
// fields), shows the picture, and carries the menus, toolbars, status bar and timers through
// which the user drives the engine.
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "image_view.h"
#include "main_state.h"
#include "window_link.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QMenu;
class QSlider;
class QStatusBar;
class QToolBar;
class QToolButton;
class FloatSpinEdit;
class HintRouter;
class SpinEdit;
class Timer;

class TMainForm : public QMainWindow, public WindowLink {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // --- The drawing state.
  TMainState State;
  TFormulaVars& FormulaVars() { return State.FormulaVars; }

  // Saving (JPEG options) and navigation fields.
  int32_t JpegQualitySetting = 0;
  int32_t JpegProgressive = 0;
  int32_t JuliaPickPending = 0;
  ImageLayer* SelectedLayer = nullptr;
  ImageLayer* Rubberband = nullptr;
  ViewRect ViewportRect;
  QPoint MousePixel;        // the picture pixel under the mouse after a move
  TComplex MouseC{0, 0};    // the plane point under the mouse after a move
  // The folder that holds help/index.html: the program's own folder.
  QString HelpFolder;

  // --- Components.
  ImageView* ImgView = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QToolBar* Transformation = nullptr;  // top (or bottom) toolbar
  QToolBar* TopToolbar1 = nullptr;     // the side toolbar, right
  SpinEdit* DetailsSpinEdit = nullptr;
  FloatSpinEdit* IntensityRxSpinEdit = nullptr;
  QSlider* MagnMagnification = nullptr;

  // Side toolbar buttons, top to bottom.
  QToolButton *LoadParameterFile = nullptr, *OpenBtn = nullptr, *SaveBtn = nullptr;
  QToolButton *FormulaButtom = nullptr, *ColorsButton = nullptr, *ParamsButton = nullptr;
  QToolButton *XYSizeButton = nullptr, *ZoomButton1 = nullptr, *JuliaButton = nullptr;
  QToolButton *AbortButton = nullptr, *ResetButton = nullptr, *HelpButton = nullptr;

  // "Transformation" toolbar groups: TBtn[0..4] = T00Btn..T04Btn, CBtn[1..6] = C01Btn..C06Btn,
  // RGBBtn[1..6] = RGB01Btn..RGB06Btn (index 0 unused for the last two).
  std::array<QToolButton*, 5> TBtn{};
  std::array<QToolButton*, 7> CBtn{};
  std::array<QToolButton*, 7> RGBBtn{};
  QButtonGroup *TransformGroup = nullptr, *BlendGroup = nullptr, *RGBGroup = nullptr;

  // Menu items of the families, indexed by their value (Render[1..32], Blend[1..6],
  // RGB[1..6], Transform[0..4], Rotate[0..3]).
  std::array<QAction*, 33> Render{};
  std::array<QAction*, 7> Blend{};
  std::array<QAction*, 7> RGB{};
  std::array<QAction*, 5> Transform{};
  std::array<QAction*, 4> Rotate{};
  QMenu *mnLayers = nullptr, *PopupMenu1 = nullptr;
  QAction *mnNewBitmapLayer = nullptr, *mnNewBitmapRGBA = nullptr, *mnFlatten = nullptr;
  QAction *mnBringFront = nullptr, *mnSendBack = nullptr, *mnLevelUp = nullptr, *mnLevelDown = nullptr;
  QAction *mnScaled = nullptr, *mnDelete = nullptr;
  QAction *Zoom1 = nullptr, *StopDrawing1 = nullptr, *InsideOut1 = nullptr, *JuliaMode1 = nullptr, *Draw1 = nullptr;
  QAction *ZoomIn1 = nullptr, *ClearRectangle1 = nullptr, *JuliaMode2 = nullptr, *InsideOut2 = nullptr;
  QAction *StopDrawing2 = nullptr, *FlattenLayers1 = nullptr, *DeleteLayer1 = nullptr;
  QAction *Exit1 = nullptr, *Help2 = nullptr, *About1 = nullptr;

  // The five timers.
  Timer* Timer1 = nullptr;               // 500 ms, one-shot start (or parameter-file load)
  Timer* Timer2 = nullptr;               // 1000 ms, end of the splash
  Timer* Timer3UpdateFractal = nullptr;  // 1000 ms, progress while drawing
  Timer* Timer4 = nullptr;               // 2000 ms, iteration-limit debounce
  Timer* Timer5 = nullptr;               // 2000 ms, intensity debounce

  // --- Life cycle and timers.
  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();
  void Timer3UpdateFractalTimer();
  void DetailsSpinEditChange();
  void Timer4Timer();
  void IntensityRxSpinEditChange();
  void Timer5Timer();
  // The typed value of the iteration (intensity) edit taken into the drawing state and its
  // timer disarmed: what the timer's tick does before it draws (recolours).
  void TakeTypedLimit();
  void TakeTypedIntensity();
  // Paints asked for before a command and still waiting (the iteration and intensity edits'
  // timers, the colour window's debounce, a chosen parameter file) meet a command that puts a
  // new picture or layer in place by one rule, kept in main_form_waiting_paints.cpp.
  //
  // Whether a drawing or recolouring waits (a chosen parameter file aside).
  bool PaintWaiting() const;
  // Each waiting value taken into the drawing state, its painting dropped; a chosen parameter
  // file not read yet dropped.
  void TakeWaitingPaints();
  void FormClose();
  void Exit1Click();
  void HintToStatusBar(const QString& hint);
  QString StatusText() const;

  // --- Commands.
  void RenderClick(int method);     // Render01Click .. Render32Click
  void BlendClick(int method);      // Blend01Click .. Blend06Click (and C01Btn .. C06Btn)
  void RGBClick(int order);         // RGB01Click .. RGB06Click (and RGB01Btn .. RGB06Btn)
  void TransformClick(int method);  // Transform00Click .. Transform04Click (and T00Btn .. T04Btn)
  void RotateClick(int rotation);   // Rotate00Click .. Rotate03Click
  void SizeClick(int width, int height);  // SizeBtn80x60Click .. SizeBtn800x600Click
  void Draw1Click();
  void ResetButtonClick();
  void InsideOut1Click();
  void StopDrawing1Click();
  void AbortButtonClick();
  void Formulas1Click();
  void Parameters1Click();
  void Colors1Click();
  void XYSizeMenuClick();
  void JPEGOptions1Click();
  void ScaleImage1Click();
  void ZoomMagnificationClick();
  void TransformationToolbar1Click();
  void TopToolbar2Click();
  void About1Click();
  // Its messages show over `messageParent` (the main window when null), so the about box's
  // "Help" gets them above the about box.
  void Help2Click(QWidget* messageParent = nullptr);
  void JuliaButtonClick();
  void Zoom1Click();
  void MagnChange();
  void ImgViewMouseMove(int x, int y);
  // Saving and loading
  void SaveToFileClick();
  void LoadFromParameterFile1Click();
  // The file dialogs SavePictureDialog1 and OpenDialog1: each returns the chosen file's full
  // name, or an empty text when cancelled. Unset, the platform's dialog runs; a test puts its
  // own function here. The save dialog gets the file name to propose.
  std::function<QString(const QString& proposedName)> SavePictureDialog1;
  std::function<QString()> OpenDialog1;

  // Layers (selection, deletion and the enabling of the layer commands).
  void SelectLayer(ImageLayer* layer);
  void mnDeleteClick();
  void mnLayersClick();
  void mnArrangeClick();

  // Layers
  void ConnectLayerCommands();  // the layer, "New..." and "Open..." commands to their handlers
  RubberbandLayer* Band() const { return static_cast<RubberbandLayer*>(Rubberband); }
  void SelectClickedLayer(ImageLayer* sender);  // mouse-press handler of every layer
  void mnNewBitmapLayerClick();
  void mnNewBitmapRGBAClick();
  void mnFlattenClick();
  void mnReorder(int tag);  // 1 front, 2 back, 3 up one level, 4 down one level
  void mnScaledClick();
  void mnFileOpenClick();
  void LoadPictureFile(const QString& fileName);
  // The picture a command opened, made or flattened stands: a drawing running below the command (it let
  // events through) stops before its next pixel, as the stop button stops it, and what waits
  // is taken (TakeWaitingPaints).
  void KeepNewPicture();
  // A layer a command added stands: placed, and selected unless a drawing or recolouring
  // waits, which then comes beneath it; a chosen parameter file is dropped.
  void KeepNewLayer(BitmapLayer* layer);
  void mnFileNewClick();
  void NewBlankImage(int width, int height, uint32_t colour);
  void PlaceNewLayer(BitmapLayer* layer);  // centred on the visible area, scaled, clickable
  void ScaleComboChange();
  void ImageInterpolateClick();
  void LayerOpacityChange();
  void LayerInterpolateClick();
  void CroppedClick();
  void LayerRescaleClick();
  void LayerResetScaleClick();

  // View navigation: zoom rectangle, magnifier and Julia pick with the mouse.
  ViewRect ZoomRect;        // the aspect-corrected zoom rectangle in picture pixels
  float MagnifierZoom = 0;  // 10^(MagnMagnification / 50), set by every magnifier paint
  void ConnectViewNavigation();  // the view's press and release to the handlers below
  void ImgViewMouseDown(Qt::MouseButton button, int x, int y);
  void ImgViewMouseUp(Qt::MouseButton button, int x, int y);
  void mnMagnifierClick();
  ImageLayer* CreateZoomLayerAtPoint();
  ImageLayer* CreateZoomLayerFromRect();
  void DrawMagnifiedView(ImageLayer& layer, QPainter& buffer, const QRectF& target, const ImageView& view);
  void KeepRectangleCentred(const FloatRect& oldRect, FloatRect& newRect, DragState state,
                            Qt::KeyboardModifiers shift);

  // The routine that makes checks, buttons, enables and scroll bars agree with the state.
  void SyncControls() override;
  // Standard scroll bars while the picture as shown (at the view's scale) does not fit the
  // visible area, else 1-pixel lines.
  void FitScrollBars();

  // Runs a command; a fault or error inside it ends it with a message box.
  void RunCommand(const std::function<void()>& command);

  // --- WindowLink: what the engine asks of the window.
  void ProcessMessages() override;
  void ProcessMessagesButInput() override;
  void SetStatusText(const std::string& text) override;
  void SetAbortEnabled(bool enabled) override;
  void SetProgressTimer(bool on) override;
  void RepaintView() override;
  Bitmap32& ViewBitmap() override;
  void RebuildBitmap() override;
  void ClearZoomRectangle() override;
  void SelectNoLayer() override;
  void ShowMessage(const std::string& text, const std::string& title = "") override;
  // A message box over `over`'s window (the about box's messages show above it); the box's own
  // floating-point flags do not reach the caller.
  void ShowMessageOver(QWidget* over, const QString& text, const QString& title = QString());
  std::string Title() const override;
  void SetTitle(const std::string& title) override;
  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  std::optional<ParamsWindowValues> VisibleParamsValues() const override;
  std::optional<ImageSizeValues> VisibleImageSizeValues() const override;
  std::optional<ColorMixValues> VisibleColorMixValues() const override;
  void SetDetailsSpinEdit(int32_t maxIterations) override;
  void SetIntensitySpinEdit(double intensity) override;
  void HideFormulaList() override;

 signals:
  // The main window has closed: the program is to end (once any running drawing returned).
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // No menu offers the toolbars' visibility with check marks: the Dialogs menu toggles them.
  QMenu* createPopupMenu() override;

 private:
  void CreateMenus();
  void CreatePopupMenu();
  void CreateSideToolbar();
  void CreateTransformationToolbar();
  void CreateTimers();
  void ImgViewPaintStage(QPainter& painter, const QRect& area);

  QAction* AddItem(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                   bool checkable = false);
  QToolButton* AddSideButton(const char* name, const QString& hint, const QIcon& icon, std::function<void()> handler,
                             bool toolTip = true);
  QGroupBox* AddButtonGroup(const QString& title, const char* namePattern, int first, int count,
                            const QStringList& hints, QButtonGroup*& group, QToolButton** buttons,
                            std::function<void(int)> handler);

  HintRouter* hints_ = nullptr;
};
