unit Shapes;

interface

uses
  Classes, Graphics, Geometry, Palette;

type
  TShapeStyle = record
    Pen: TColor;
    Fill: TColor;
    Width: Integer;
  end;

  TShape = class
  private
    FStyle: TShapeStyle;
  protected
    function GetName: string; virtual; abstract;
  public
    procedure Draw(Canvas: TCanvas); virtual; abstract;
    function Bounds: TRectF; virtual; abstract;
    function Contains(const P: TPointF): Boolean; virtual;
    property Name: string read GetName;
    property Style: TShapeStyle read FStyle write FStyle;
  end;

  TCircle = class(TShape)
  private
    FCentre: TPointF;
    FRadius: Double;
  protected
    function GetName: string; override;
  public
    constructor Create(const Centre: TPointF; Radius: Double);
    procedure Draw(Canvas: TCanvas); override;
    function Bounds: TRectF; override;
    function Contains(const P: TPointF): Boolean; override;
  end;

  TRectangle = class(TShape)
  private
    FRect: TRectF;
  protected
    function GetName: string; override;
  public
    constructor Create(const R: TRectF);
    procedure Draw(Canvas: TCanvas); override;
    function Bounds: TRectF; override;
  end;

  TShapeList = class
  private
    FItems: TList;
    function GetCount: Integer;
    function GetItem(Index: Integer): TShape;
  public
    constructor Create;
    destructor Destroy; override;
    function Add(Shape: TShape): Integer;
    procedure Clear;
    function ShapeAt(const P: TPointF): TShape;
    property Count: Integer read GetCount;
    property Items[Index: Integer]: TShape read GetItem; default;
  end;

function DefaultStyle(Fill: TColor): TShapeStyle;

implementation

function DefaultStyle(Fill: TColor): TShapeStyle;
begin
  Result.Pen := clBlack;
  Result.Fill := Fill;
  Result.Width := 1;
end;

{ TShape }

function TShape.Contains(const P: TPointF): Boolean;
begin
  Result := PtInRectF(Bounds, P);
end;

{ TCircle }

constructor TCircle.Create(const Centre: TPointF; Radius: Double);
begin
  inherited Create;
  FCentre := Centre;
  FRadius := Radius;
end;

function TCircle.GetName: string;
begin
  Result := 'circle';
end;

procedure TCircle.Draw(Canvas: TCanvas);
begin
  Canvas.Pen.Color := Style.Pen;
  Canvas.Brush.Color := Style.Fill;
  with Bounds do
    Canvas.Ellipse(Round(Left), Round(Top), Round(Right), Round(Bottom));
end;

function TCircle.Bounds: TRectF;
begin
  Result := RectF(FCentre.X - FRadius, FCentre.Y - FRadius,
    FCentre.X + FRadius, FCentre.Y + FRadius);
end;

function TCircle.Contains(const P: TPointF): Boolean;
begin
  Result := Distance(P, FCentre) <= FRadius;
end;

{ TRectangle }

constructor TRectangle.Create(const R: TRectF);
begin
  inherited Create;
  FRect := NormalizeRectF(R);
end;

function TRectangle.GetName: string;
begin
  Result := 'rectangle';
end;

procedure TRectangle.Draw(Canvas: TCanvas);
begin
  Canvas.Pen.Color := Style.Pen;
  Canvas.Brush.Color := Style.Fill;
  Canvas.Rectangle(Round(FRect.Left), Round(FRect.Top), Round(FRect.Right),
    Round(FRect.Bottom));
end;

function TRectangle.Bounds: TRectF;
begin
  Result := FRect;
end;

{ TShapeList }

constructor TShapeList.Create;
begin
  inherited Create;
  FItems := TList.Create;
end;

destructor TShapeList.Destroy;
begin
  Clear;
  FItems.Free;
  inherited Destroy;
end;

function TShapeList.GetCount: Integer;
begin
  Result := FItems.Count;
end;

function TShapeList.GetItem(Index: Integer): TShape;
begin
  Result := TShape(FItems[Index]);
end;

function TShapeList.Add(Shape: TShape): Integer;
begin
  Result := FItems.Add(Shape);
end;

procedure TShapeList.Clear;
var
  I: Integer;
begin
  for I := 0 to FItems.Count - 1 do
    TShape(FItems[I]).Free;
  FItems.Clear;
end;

function TShapeList.ShapeAt(const P: TPointF): TShape;
var
  I: Integer;
begin
  for I := FItems.Count - 1 downto 0 do
  begin
    Result := Items[I];
    if Result.Contains(P) then
      Exit;
  end;
  Result := nil;
end;

end.
