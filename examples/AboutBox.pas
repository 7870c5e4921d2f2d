unit AboutBox;

interface

uses
  SysUtils, Classes, Graphics, Controls, Forms, StdCtrls, ExtCtrls;

type
  TFormAbout = class(TForm)
    LTitle: TLabel;
    LShapes: TLabel;
    BOk: TButton;
    procedure FormShow(Sender: TObject);
  private
    FShapeCount: Integer;
  public
    property ShapeCount: Integer read FShapeCount write FShapeCount;
  end;

procedure ShowAbout(ShapeCount: Integer);

implementation

{$R *.DFM}

procedure ShowAbout(ShapeCount: Integer);
var
  Box: TFormAbout;
begin
  Box := TFormAbout.Create(nil);
  try
    Box.ShapeCount := ShapeCount;
    Box.ShowModal;
  finally
    Box.Free;
  end;
end;

procedure TFormAbout.FormShow(Sender: TObject);
begin
  LTitle.Caption := 'Sketchpad 1.0';
  LShapes.Caption := Format('%d shapes on the page', [FShapeCount]);
end;

end.
