unit MainForm;

interface

uses
  SysUtils, Classes, Graphics, Controls, Forms, Dialogs, ExtCtrls, Menus,
  Shapes, Geometry, Palette, TextTools, Stacks;

type
  TToolKind = (tkSelect, tkCircle, tkRectangle);

  TFormMain = class(TForm)
    PaintBox: TPaintBox;
    MainMenu: TMainMenu;
    MIFile: TMenuItem;
    MINew: TMenuItem;
    MIExit: TMenuItem;
    MIHelpAbout: TMenuItem;
    procedure FormCreate(Sender: TObject);
    procedure FormDestroy(Sender: TObject);
    procedure PaintBoxPaint(Sender: TObject);
    procedure PaintBoxMouseDown(Sender: TObject; Button: TMouseButton;
      Shift: TShiftState; X, Y: Integer);
    procedure MINewClick(Sender: TObject);
    procedure MIExitClick(Sender: TObject);
    procedure MIHelpAboutClick(Sender: TObject);
  private
    FShapes: TShapeList;
    FTool: TToolKind;
    FUndo: TIntStack;
    procedure AddShapeAt(const Where: TPointF);
    function ShapeCaption(Index: Integer): string;
  protected
    procedure UpdateCaption; virtual;
  public
    property Tool: TToolKind read FTool write FTool;
  end;

var
  FormMain: TFormMain;

implementation

uses
  AboutBox;

{$R *.DFM}

procedure TFormMain.FormCreate(Sender: TObject);
begin
  FShapes := TShapeList.Create;
  FUndo := TIntStack.Create;
  FTool := tkCircle;
  UpdateCaption;
end;

procedure TFormMain.FormDestroy(Sender: TObject);
begin
  FUndo.Free;
  FShapes.Free;
end;

procedure TFormMain.PaintBoxPaint(Sender: TObject);
var
  I: Integer;
begin
  for I := 0 to FShapes.Count - 1 do
    FShapes[I].Draw(PaintBox.Canvas);
end;

procedure TFormMain.PaintBoxMouseDown(Sender: TObject; Button: TMouseButton;
  Shift: TShiftState; X, Y: Integer);
begin
  if Button = mbLeft then
    AddShapeAt(PointF(X, Y));
end;

procedure TFormMain.MINewClick(Sender: TObject);
begin
  FShapes.Clear;
  FUndo.Clear;
  PaintBox.Invalidate;
  UpdateCaption;
end;

procedure TFormMain.MIExitClick(Sender: TObject);
begin
  Close;
end;

procedure TFormMain.MIHelpAboutClick(Sender: TObject);
begin
  ShowAbout(FShapes.Count);
end;

procedure TFormMain.AddShapeAt(const Where: TPointF);
var
  Shape: TShape;
begin
  case FTool of
    tkCircle: Shape := TCircle.Create(Where, 20);
    tkRectangle: Shape := TRectangle.Create(RectF(Where.X, Where.Y, Where.X + 40, Where.Y + 30));
  else
    Exit;
  end;
  Shape.Style := DefaultStyle(NextColor);
  FUndo.Push(FShapes.Add(Shape));
  PaintBox.Invalidate;
  UpdateCaption;
end;

function TFormMain.ShapeCaption(Index: Integer): string;
begin
  Result := Capitalize(FShapes[Index].Name) + ' ' + IntToStr(Index + 1);
end;

procedure TFormMain.UpdateCaption;
begin
  Caption := Format('Sketchpad - %d shapes', [FShapes.Count]);
end;

end.
